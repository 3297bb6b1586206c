// Reads bytes as an SVG transform list, and inverts and applies what it reads.
#include "host/svg/Transform.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const host::TransformParse parsed = host::parseTransformList(text);
    if (parsed.error) {
        if (parsed.error->offset > size || !parsed.transform.isIdentity())
            std::abort();
        return 0;
    }
    if (const auto inverse = parsed.transform.inverse())
        (void)inverse->apply(parsed.transform.apply({1.5, -2.5}));
    return 0;
}
