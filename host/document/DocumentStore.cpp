/*
 * Owns the open documents, tracks the current one, reads and writes their SVG files, and maps
 * documents, layers and art to and from 64-bit handles. A handle holds the document's serial in
 * its high 32 bits; its low word is 0 for the document, the art id plus one for art, and kLayerBit
 * combined with the layer index plus one for a layer. findLayer splits such a handle apart again,
 * checking it against the documents still open. Reading goes through an EncodingCheck chunk by
 * chunk and can be cancelled through cancel.
 */
#include "host/document/DocumentStore.h"

#include "host/os/AtomicFile.h"
#include "host/os/StandardStreams.h"
#include "host/suites/ArtSuites.h"
#include "host/suites/Bridge.h"
#include "host/svg/EncodingCheck.h"
#include "host/svg/InputError.h"
#include "host/svg/SvgReader.h"
#include "host/svg/SvgWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {
// Handles are pointer-sized values, and the serial and the index must both fit in one.
static_assert(sizeof(void*) == 8, "handles carry a 32-bit serial and a 32-bit index");

// The index part of the low word. Because art ids stay below kMaxArt, an art id plus one always
// fits within these 31 bits.
constexpr uint64_t kIndexMask = 0x7FFFFFFFu;

uint64_t handleOf(const Document& d, uint64_t low) {
    return (uint64_t(d.serial()) << 32) | low;
}
} // namespace

DocumentStore::DocumentStore() = default;
DocumentStore::~DocumentStore() = default;

Document& DocumentStore::adopt(std::unique_ptr<Document> document) {
    // The document just read or given becomes the current one.
    documents_.push_back(std::move(document));
    current_ = documents_.back().get();
    return *current_;
}

Document& DocumentStore::open(const std::filesystem::path& file) {
    const bool standardInput = file.native() == kStandardStream;
    const std::string name = standardInput ? kStandardInputName : file.string();
    // A standard input the program was started without, also by a name such as /dev/stdin.
    struct stat named {};
    // The two tests find a closed standard input, either as the standard stream or by a path
    // naming it, before any read is tried.
    if (standardInput && standardStreamClosed(STDIN_FILENO))
        throw InputError(name, 0, 0, "cannot be read: it is closed");
    if (const char* stream =
            !standardInput && ::stat(file.c_str(), &named) == 0 ? closedStandardStreamOf(named) : nullptr)
        throw InputError(name, 0, 0, std::string("cannot be read: it is ") + stream + ", which is closed");
    std::error_code ignored;
    // The error is ignored, so a failed test counts as not a folder and the open below reports the
    // failure.
    if (!standardInput && std::filesystem::is_directory(file, ignored))
        throw InputError(name, 0, 0, "cannot be read: it is a folder");
    // Only std::bad_alloc is turned into an InputError here; every other exception passes through
    // unchanged.
    try {
        return adopt(readSvg(readDrawing(file, standardInput, name), name));
    } catch (const std::bad_alloc&) {
        throw InputError(name, 0, 0, "cannot be read: out of memory");
    }
}

std::string DocumentStore::readDrawing(const std::filesystem::path& file, bool standardInput,
                                       const std::string& name) const {
    // Standard input is the program's, and stays open.
    const int fd = standardInput ? STDIN_FILENO : openCancellable(file.c_str(), O_RDONLY | O_CLOEXEC, cancel);
    if (fd < 0)
        throw InputError(name, 0, 0, std::string("cannot be read: ") + std::strerror(errno));
    // Closes a file this call opened on every way out, including a throw, but never standard
    // input.
    struct Closer {
        int fd;
        bool owned;
        ~Closer() {
            if (owned)
                ::close(fd);
        }
    } closer{fd, !standardInput};
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // Only a regular file gives a size. A pipe, or a file whose stat fails, counts as size 0 and
    // is read entirely through spare.
    const size_t size = regular && info.st_size > 0 ? size_t(info.st_size) : 0;
    // Reads what is there into [at, at + room): the count, 0 at the end.
    auto readInto = [&](char* at, size_t room) {
        // A non-regular stream waits, with cancellation, until data can be read. A regular file
        // only checks for a cancel request before each read.
        if (!regular)
            waitToRead(fd, cancel);
        else if (cancel.requested())
            throw Cancelled();
        while (true) {
            const ssize_t n = ::read(fd, at, room);
            if (n >= 0)
                return size_t(n);
            // A read cut short by a signal is retried; any other error refuses the input.
            if (errno != EINTR)
                throw InputError(name, 0, 0, std::string("cannot be read: ") + std::strerror(errno));
        }
    };
    // Each chunk is checked as it comes, so that what is no drawing is refused without
    // reading the rest; chunks big enough that the checks and the calls cost next to nothing.
    constexpr size_t kFirstChunk = 64 * 1024, kChunk = 1024 * 1024;
    EncodingCheck check(name);
    std::string bytes;
    char spare[64 * 1024];
    while (true) {
        size_t n;
        // Example: a 5 MiB file is read as 64 KiB first, then, once those bytes pass the check,
        // the buffer is reserved for 5 MiB and filled 1 MiB at a time.
        if (bytes.size() < size) {
            // Straight into the one buffer the document keeps as its source, of the file's
            // size once the first bytes passed the check.
            if (!bytes.empty())
                bytes.reserve(size);
            const size_t at = bytes.size();
            const size_t room = std::min(size - at, at == 0 ? kFirstChunk : kChunk);
            bytes.resize(at + room);
            n = readInto(bytes.data() + at, room);
            // Trims the room a short read left unfilled.
            bytes.resize(at + n);
        } else {
            // Whatever the size did not tell: a file that grew, or one without a size (a pipe).
            n = readInto(spare, sizeof spare);
            bytes.append(spare, n);
        }
        if (n == 0)
            break;
        // The check is given the whole buffer so far, not only the new chunk.
        check.more(bytes);
    }
    check.end(bytes);
    return bytes;
}

Document& DocumentStore::openText(std::string_view svg, std::string name) {
    return adopt(readSvg(std::string(svg), name));
}

void DocumentStore::save(const Document& document, const std::filesystem::path& file) const {
    // kStandardStream goes to standard output; every other path is written atomically.
    if (file.native() == kStandardStream)
        writeOpenFile(STDOUT_FILENO, kStandardOutputName, writeSvg(document), cancel);
    else
        writeFileAtomically(file, writeSvg(document), cancel);
}

void DocumentStore::close(Document& document) {
    auto it = std::find_if(documents_.begin(), documents_.end(),
                           [&](const auto& d) { return d.get() == &document; });
    if (it == documents_.end())
        throw std::invalid_argument("the document " + document.name() + " is not open here");
    const bool wasCurrent = current_ == &document;
    // Erasing destroys the document, so references to it, and handles carrying its serial, no
    // longer find it.
    documents_.erase(it);
    if (wasCurrent)
        current_ = documents_.empty() ? nullptr : documents_.back().get();
}

void DocumentStore::makeCurrent(Document& document) {
    // Membership is checked by serial, so only a document this store holds can become current.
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

DocumentStore::LayerRef DocumentStore::findLayer(AILayerHandle handle) const {
    const uint64_t value = fromHandle(handle);
    const uint64_t low = value & 0xFFFFFFFFu;
    // A handle without the layer bit, or with index 0, belongs to a document or to art, not to a
    // layer.
    if (!(low & kLayerBit) || (low & kIndexMask) == 0)
        return {};
    // Example: layer 2 of document 7 has 7 in its high word and kLayerBit with 3 in its low word,
    // which gives back 3 - 1 = 2.
    Document* d = bySerial(uint32_t(value >> 32));
    const size_t layer = size_t((low & kIndexMask) - 1);
    // A closed document or an index past the layers yields an empty LayerRef.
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
