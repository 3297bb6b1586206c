#pragma once
// A live stand-in host (never started: the engine is linked in process) with one drawing
// of paths, each given as one line of path data ("M0 0 L10 0"). Path i has the id "p<i>".
// The framework's suites are acquired from this host and released when it goes.
#include "base/UserSuite.h"
#include "host/Host.h"
#include "host/document/DocumentStore.h"
#include "host/ui/Alerts.h"
#include "host/ui/Progress.h"
#include "platform/core/ArtboardSegPoint.h"
#include "platform/core/Suites.h"
#include "platform/sdk/AIUser.h"
#include "plugin/engine/CandidateLists.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace enginetest {

using testhost::freshDirectory;

// Path elements, one per line of path data.
inline std::string svgOfPaths(const std::vector<std::string>& pathData) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    for (size_t i = 0; i < pathData.size(); ++i)
        svg += "<path id=\"p" + std::to_string(i) + "\" d=\"" + pathData[i] + "\"/>\n";
    return svg + "</svg>\n";
}

// Path elements with the given ids, in file order: {{"a", "M0 0 L10 0"}, ...}.
struct NamedPath {
    std::string id, pathData;
};
inline std::string svgOfNamedPaths(const std::vector<NamedPath>& paths) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    for (const auto& p : paths)
        svg += "<path id=\"" + p.id + "\" d=\"" + p.pathData + "\"/>\n";
    return svg + "</svg>\n";
}

class HostWithSuites {
  public:
    HostWithSuites() {
        host::HostOptions options;
        pluginsDir_ = freshDirectory("plugins");
        profileDir_ = freshDirectory("profile");
        options.pluginsDir = pluginsDir_;
        options.profileDir = profileDir_;
        options.onMisbehaviour = [](const std::string& what) {
            ADD_FAILURE() << "plug-in misbehaviour: " << what;
        };
        options.onNotice = [](const std::string&) {};
        host_ = std::make_unique<host::Host>(options);
        hdi::core::basicSuite = host_->basicSuite();
    }
    ~HostWithSuites() {
        hdi::core::releaseAllSuites();
        hdi::core::basicSuite = nullptr;
        host_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(pluginsDir_, ignored);
        std::filesystem::remove_all(profileDir_, ignored);
    }
    HostWithSuites(const HostWithSuites&) = delete;
    HostWithSuites& operator=(const HostWithSuites&) = delete;

    host::Host& host() { return *host_; }

  private:
    std::filesystem::path pluginsDir_, profileDir_;
    std::unique_ptr<host::Host> host_;
};

class Drawing : public HostWithSuites {
  public:
    explicit Drawing(const std::vector<std::string>& pathData) : Drawing(svgOfPaths(pathData), 0) {}
    // A whole SVG text.
    Drawing(const std::string& svg, int) : document_(&host().documents().openText(svg, "drawing.svg")) {
        selectedOpenPaths.clear();
        unselectedOpenPaths.clear();
    }
    ~Drawing() {
        selectedOpenPaths.clear();
        unselectedOpenPaths.clear();
    }

    host::Document& document() { return *document_; }

    host::ArtId id(const std::string& elementId) const {
        const auto art = document_->find(elementId);
        EXPECT_NE(art, host::kNoArt) << "no live art " << elementId;
        return art;
    }
    // The host art handle of path i, or of the element with the id.
    AIArtHandle handle(size_t i) const { return handle("p" + std::to_string(i)); }
    AIArtHandle handle(const std::string& elementId) const {
        return host::DocumentStore::artHandle(*document_, id(elementId));
    }
    bool isLive(size_t i) const { return isLive("p" + std::to_string(i)); }
    bool isLive(const std::string& elementId) const { return document_->find(elementId) != host::kNoArt; }
    bool isClosed(size_t i) const { return isClosed("p" + std::to_string(i)); }
    bool isClosed(const std::string& elementId) const { return document_->art(id(elementId)).closed; }
    // The host's selected attribute of the art itself.
    bool isSelected(const std::string& elementId) const {
        return (document_->art(id(elementId)).attributes & kArtSelected) != 0;
    }
    // Selects the art with these ids and everything in them, as the user would.
    void select(const std::vector<std::string>& elementIds) {
        EXPECT_TRUE(document_->selectByIds(elementIds).empty()) << "an id names no live art";
    }

    // Path i's seg points as the host keeps them, turned into artboard coordinates here
    // (y negated) independently of the framework's accessor.
    std::vector<hdi::core::ArtboardSegPoint> segPoints(size_t i) const {
        return segPoints("p" + std::to_string(i));
    }
    std::vector<hdi::core::ArtboardSegPoint> segPoints(const std::string& elementId) const {
        std::vector<hdi::core::ArtboardSegPoint> result;
        for (const auto& s : document_->art(id(elementId)).segments)
            result.push_back({artboard(s.anchor), artboard(s.in), artboard(s.out), s.corner});
        return result;
    }
    std::vector<hdi::core::ArtboardPoint> anchors(size_t i) const { return anchors("p" + std::to_string(i)); }
    std::vector<hdi::core::ArtboardPoint> anchors(const std::string& elementId) const {
        std::vector<hdi::core::ArtboardPoint> result;
        for (const auto& s : segPoints(elementId))
            result.push_back(s.anchor);
        return result;
    }

    std::vector<std::string> alerts() { return host().alerts().messages(); }

  private:
    static hdi::core::ArtboardPoint artboard(const host::Point& p) {
        return {static_cast<double>(p.h), -static_cast<double>(p.v)};
    }

    host::Document* document_;
};

// Points the process-wide userSuite at the host's "AI User Suite" for the scope, so that
// the join loops show the host's progress display and test for cancel.
class UserSuiteInstalled {
  public:
    UserSuiteInstalled() {
        const void* table = nullptr;
        EXPECT_EQ(hdi::core::basicSuite->AcquireSuite(kAIUserSuite, kAIUserSuiteVersion, &table), kSPNoError);
        userSuite = static_cast<const AIUserSuite*>(table);
    }
    ~UserSuiteInstalled() {
        if (userSuite)
            hdi::core::basicSuite->ReleaseSuite(kAIUserSuite, kAIUserSuiteVersion);
        userSuite = nullptr;
    }
    UserSuiteInstalled(const UserSuiteInstalled&) = delete;
    UserSuiteInstalled& operator=(const UserSuiteInstalled&) = delete;
};

// What the host's progress display went through, one line per change: "text T",
// "update C/M" or "close". A test may have the user press cancel when a given line is
// recorded for the given time (the line's change is made before the cancel).
class ProgressLog {
  public:
    explicit ProgressLog(host::Host& host)
        : progress_(host.progress()), closed_(progress_.closed()), updates_(progress_.updates()) {
        progress_.onChange = [this](host::Progress& p) { record(p); };
    }
    ~ProgressLog() { progress_.onChange = nullptr; }
    ProgressLog(const ProgressLog&) = delete;
    ProgressLog& operator=(const ProgressLog&) = delete;

    void cancelAt(std::string line, int occurrence = 1) {
        cancelAt_ = std::move(line);
        occurrence_ = occurrence;
    }
    const std::vector<std::string>& lines() const { return lines_; }
    const host::Progress& progress() const { return progress_; }

  private:
    void record(host::Progress& p) {
        if (p.closed() != closed_)
            lines_.push_back("close");
        else if (p.updates() != updates_)
            lines_.push_back("update " + std::to_string(p.current()) + "/" + std::to_string(p.maximum()));
        else
            lines_.push_back("text " + p.text());
        closed_ = p.closed();
        updates_ = p.updates();
        if (!cancelAt_.empty() && lines_.back() == cancelAt_ && --occurrence_ == 0)
            p.requestCancel();
    }

    host::Progress& progress_;
    std::vector<std::string> lines_;
    std::string cancelAt_;
    int occurrence_ = 0;
    int closed_, updates_;
};

// Path data of a straight polyline through the points, "M x0 y0 L x1 y1 ...".
inline std::string polyline(const std::vector<hdi::core::ArtboardPoint>& points) {
    std::ostringstream d;
    d.precision(10);
    for (size_t i = 0; i < points.size(); ++i)
        d << (i == 0 ? "M" : " L") << points[i].x << " " << points[i].y;
    return d.str();
}

// The join parameters the loop tests start from, unless a case says otherwise.
struct LoopParameters {
    double joinDistance = 3;
    double joinAngle = 15;
    double smoothAngle = 30;
    double straightTolerance = 0.0001;
};

// A teardrop whose two ends lie 1 apart and meet head on: closeIfEndsMeet closes it.
inline std::string teardrop(double x) {
    const auto n = [](double v) { return std::to_string(v); };
    return "M" + n(x) + " 0 C" + n(x + 10) + " 0 " + n(x + 10) + " 10 " + n(x) + " 10 C" + n(x - 10) +
           " 10 " + n(x - 10) + " 0 " + n(x - 1) + " 0";
}

} // namespace enginetest

namespace hdi::core {
// Lets GoogleTest print points and seg points in failure messages.
inline void PrintTo(const ArtboardPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const ArtboardSegPoint& s, std::ostream* os) {
    *os << "{anchor ";
    PrintTo(s.anchor, os);
    *os << ", in ";
    PrintTo(s.in, os);
    *os << ", out ";
    PrintTo(s.out, os);
    *os << (s.corner ? ", corner}" : "}");
}
} // namespace hdi::core
