# A routine's record is its back chain, which the compiler stores only when
# told (frame_model.h).
add_compile_options(-mbackchain)
