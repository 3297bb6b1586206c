// Reads bytes as an SVG drawing. What reads must write back unchanged byte for byte;
// after edits (every path reversed, every third art object disposed) what is written
// must read again.
#include "host/svg/InputError.h"
#include "host/svg/SvgReader.h"
#include "host/svg/SvgWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<host::Document> document;
    try {
        document = host::readSvg(text, "fuzz.svg");
    } catch (const host::InputError&) {
        return 0;
    }
    if (host::writeSvg(*document) != text) {
        std::fprintf(stderr, "an unchanged drawing was not written as it was read\n");
        std::abort();
    }
    for (host::ArtId id = 0; id < document->artCount(); ++id) {
        if (!document->isLive(id))
            continue;
        const host::Art& art = document->art(id);
        if (art.kind == host::ArtKind::path)
            document->reverse(id);
        if (id % 3 == 2 && art.parent != host::kNoArt)
            document->dispose(id);
    }
    std::string written;
    try {
        written = host::writeSvg(*document);
    } catch (const std::runtime_error&) {
        return 0; // a changed path under a singular transform cannot be written
    }
    try {
        host::readSvg(written, "rewritten.svg");
    } catch (const host::InputError& e) {
        std::fprintf(stderr, "the written drawing does not read: %s\n", e.what());
        std::abort();
    }
    return 0;
}
