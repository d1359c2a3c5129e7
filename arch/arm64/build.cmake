# The compiler leaves leaf routines without a frame record unless told
# otherwise (frame_model.h).
add_compile_options(-mno-omit-leaf-frame-pointer)
