# Sourced by the scripts that start sanitizer programs (the test launcher, scripts/test): address-sanitizer
# options that change how fast its allocator is, never what it checks.
#
# The programs draw whole screens many times a second, and a bitmap of more than 128 KB is a mapping of its
# own in the sanitizer's allocator: each frame's scratch surfaces were mapped, their shadow cleared by asking
# the kernel for fresh pages (madvise), and unmapped again, and the freed small blocks were handed back to the
# kernel every few seconds and faulted in anew. Every such call flushes the page tables of all the process's
# threads (the GL rasteriser's among them). Cleared with memset instead (the shadow is an eighth of the
# block) and kept, the Edit stage's palette and work tests took 16 % less processor time (93 s to 78 s and
# 425 s to 357 s; a third of it was the kernel's before).
#   clear_shadow_mmap_threshold: shadow cleared with memset below this size (default 64 KB).
#   allocator_release_to_os_interval_ms=-1: freed memory stays with the allocator.
# Options given in ASAN_OPTIONS come after these and win.
quilt_asan_speed="allocator_release_to_os_interval_ms=-1:clear_shadow_mmap_threshold=1073741824"
