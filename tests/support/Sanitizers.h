#pragma once
// Whether this test program runs under a sanitizer that changes how memory is used: the
// sanitizers reserve a huge address space, keep freed memory in quarantine and add their
// own, so a test that measures or limits memory cannot run under one.
namespace testhost {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kUnderMemorySanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool kUnderMemorySanitizer = true;
#else
inline constexpr bool kUnderMemorySanitizer = false;
#endif
#else
inline constexpr bool kUnderMemorySanitizer = false;
#endif

} // namespace testhost
