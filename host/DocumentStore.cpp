/*
 * Keeps the open documents, owned through unique_ptr, with current_ naming the latest one opened
 * or made current. It also turns documents, layers and art into opaque handles and back. A
 * handle's high 32 bits carry the document serial and the low 32 bits the kind and index. A lookup
 * finds the document by serial, then checks the index, so a closed document or disposed art gives
 * an empty reference.
 */
#include "host/DocumentStore.h"

#include "host/ArtSuites.h"
#include "host/AtomicFile.h"
#include "host/Bridge.h"
#include "host/InputError.h"
#include "host/SvgReader.h"
#include "host/SvgWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace host {

namespace {
static_assert(sizeof(void*) == 8, "handles carry a 32-bit serial and a 32-bit index");

// The low half of a handle: 0 for a document, index + 1 for art, the layer bit and
// index + 1 for a layer.
constexpr uint64_t kLayerBit = 0x80000000u;
constexpr uint64_t kIndexMask = 0x7FFFFFFFu;

// Serial 3 with art 5 gives low 6 and the handle 0x0000000300000006; art 0 gives low 1, keeping
// low 0 for the document itself.
uint64_t handleOf(const Document& d, uint64_t low) {
    return (uint64_t(d.serial()) << 32) | low;
}
} // namespace

DocumentStore::DocumentStore() = default;
DocumentStore::~DocumentStore() = default;

Document& DocumentStore::adopt(std::unique_ptr<Document> document) {
    documents_.push_back(std::move(document));
    current_ = documents_.back().get();
    return *current_;
}

Document& DocumentStore::open(const std::filesystem::path& file) {
    std::error_code ignored;
    // A folder is refused up front with its own message instead of whatever opening it as a stream
    // would report.
    if (std::filesystem::is_directory(file, ignored))
        throw InputError(file.string(), 0, 0, "cannot be read: it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw InputError(file.string(), 0, 0, std::string("cannot be read: ") + std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // bad() catches a read error in the middle of the copy, which the earlier open check cannot
    // see.
    if (in.bad())
        throw InputError(file.string(), 0, 0, "cannot be read");
    return adopt(readSvg(std::move(bytes).str(), file.string()));
}

Document& DocumentStore::openText(std::string_view svg, std::string name) {
    return adopt(readSvg(std::string(svg), name));
}

void DocumentStore::save(const Document& document, const std::filesystem::path& file) const {
    // The text is rendered in full before writeFileAtomically starts, so a failure while rendering
    // touches no file.
    writeFileAtomically(file, writeSvg(document));
}

void DocumentStore::close(Document& document) {
    auto it = std::find_if(documents_.begin(), documents_.end(),
                           [&](const auto& d) { return d.get() == &document; });
    if (it == documents_.end())
        throw std::invalid_argument("the document " + document.name() + " is not open here");
    // Taken before erase, which destroys the document; when it was current, the last document
    // still open takes over, or none.
    const bool wasCurrent = current_ == &document;
    documents_.erase(it);
    if (wasCurrent)
        current_ = documents_.empty() ? nullptr : documents_.back().get();
}

void DocumentStore::makeCurrent(Document& document) {
    if (!bySerial(document.serial()))
        throw std::invalid_argument("the document " + document.name() + " is not open here");
    current_ = &document;
}

Document* DocumentStore::bySerial(uint32_t serial) const {
    for (const auto& d : documents_)
        if (d->serial() == serial)
            return d.get();
    return nullptr;
}

AIDocumentHandle DocumentStore::documentHandle(const Document& document) {
    return toHandle<AIDocumentHandle>(handleOf(document, 0));
}

AILayerHandle DocumentStore::layerHandle(const Document& document, size_t layer) {
    return toHandle<AILayerHandle>(handleOf(document, kLayerBit | (uint64_t(layer) + 1)));
}

AIArtHandle DocumentStore::artHandle(const Document& document, ArtId art) {
    return toHandle<AIArtHandle>(handleOf(document, uint64_t(art) + 1));
}

DocumentStore::ArtRef DocumentStore::findArt(AIArtHandle handle) const {
    const uint64_t value = fromHandle(handle);
    const uint64_t low = value & 0xFFFFFFFFu;
    // Low 0 is a document handle and the layer bit marks a layer handle; neither names art, so
    // both give an empty reference.
    if (low == 0 || (low & kLayerBit))
        return {};
    Document* d = bySerial(uint32_t(value >> 32));
    const ArtId art = ArtId(low - 1);
    if (!d || !d->isLive(art))
        return {};
    return {d, art};
}

DocumentStore::LayerRef DocumentStore::findLayer(AILayerHandle handle) const {
    const uint64_t value = fromHandle(handle);
    const uint64_t low = value & 0xFFFFFFFFu;
    // Layer handles need the layer bit and a nonzero index: layer 0 is encoded as 0x80000001, so a
    // bare 0x80000000 is refused.
    if (!(low & kLayerBit) || (low & kIndexMask) == 0)
        return {};
    Document* d = bySerial(uint32_t(value >> 32));
    const size_t layer = size_t((low & kIndexMask) - 1);
    // A layer is checked only against the document's current layer count.
    if (!d || layer >= d->layers().size())
        return {};
    return {d, layer};
}

void DocumentStore::registerSuites(SuiteRegistry& registry) {
    registry.add(kAIDocumentSuite, kAIDocumentSuiteVersion, &documentSuite);
    registry.add(kAILayerSuite, kAILayerSuiteVersion, &layerSuite);
    registry.add(kAIArtSuite, kAIArtSuiteVersion, &artSuite);
    registry.add(kAIPathSuite, kAIPathSuiteVersion, &pathSuite);
}

} // namespace host
