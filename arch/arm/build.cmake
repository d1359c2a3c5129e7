# The code is the ARM instruction set with full frames in every routine,
# leaves included (frame_model.h): Debian's default Thumb-2 code keeps no
# record a walk can use.
add_compile_options(-marm -mapcs-frame)
