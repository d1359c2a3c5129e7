# Every frame starts with its back chain, whatever the flags, and r1 is the
# frame register. A frame pointer (r31) would add nothing to the record,
# but would give every leaf routine a frame of its own, into which no
# return address is ever stored (a leaf keeps it in the link register):
# without it a leaf that needs no stack keeps no frame and is not in the
# chain (frame_model.h).
add_compile_options(-fomit-frame-pointer)
