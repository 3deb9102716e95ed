// Whether the program is built with a sanitizer: GCC defines __SANITIZE_ADDRESS__ and
// __SANITIZE_THREAD__, clang answers __has_feature instead. Defines QUILT_ADDRESS_SANITIZER and
// QUILT_THREAD_SANITIZER accordingly.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QUILT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILT_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define QUILT_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUILT_THREAD_SANITIZER 1
#endif
#endif
