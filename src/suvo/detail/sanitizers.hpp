#pragma once

// Which sanitizer the library is built with, as g++ and clang++ each tell it.
#if defined(__SANITIZE_ADDRESS__)
#define SUVO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUVO_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define SUVO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SUVO_THREAD_SANITIZER 1
#endif
#endif
