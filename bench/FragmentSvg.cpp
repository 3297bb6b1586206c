/*
 * Turns a Drawing into the text of a standalone SVG file. fragmentSvg first finds the bounds of
 * every control point to size the viewBox, then writes the header comments and the <desc>, then
 * one group per used layer holding one path per fragment. appendNumber, appendPoint and
 * appendPathData build the path data. escaped guards element text and attributes, and commentText
 * guards text placed inside XML comments. Stroke colours come from kPalette, chosen by each
 * fragment's colour and shade.
 */
#include "bench/FragmentSvg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace bench {

namespace {

// A dark and a light shade of each colour; fragments alternate between them along their
// outline, so that the pieces show before joining and a joined path has one colour.
constexpr std::array<std::array<const char*, 2>, 8> kPalette{{
    {"#1f4e79", "#5b9bd5"},
    {"#a04000", "#f28e2b"},
    {"#1b5e20", "#66bb6a"},
    {"#5e2a84", "#b07cc6"},
    {"#8b1a1a", "#e15759"},
    {"#00575f", "#4db6ac"},
    {"#5d4037", "#a1887f"},
    {"#37474f", "#90a4ae"},
}};

constexpr double kMargin = 10; // pt around the drawing

void appendNumber(std::string& out, double value) {
    char buffer[40];
    int n = std::snprintf(buffer, sizeof buffer, "%.2f", value);
    while (n > 0 && buffer[n - 1] == '0')
        --n;
    if (n > 0 && buffer[n - 1] == '.')
        --n;
    std::string_view text(buffer, static_cast<size_t>(n));
    out += text == "-0" ? "0" : text;
}

void appendPoint(std::string& out, Vec p) {
    appendNumber(out, p.x);
    out += ' ';
    appendNumber(out, p.y);
}

void appendPathData(std::string& out, const Fragment& f) {
    // Starts at the first piece's p0, so the fragment needs at least one piece; fragmentSvg skips
    // empty fragments before calling this.
    out += 'M';
    appendPoint(out, f.pieces.front().p0);
    // A closed outline's last line is left to Z.
    const size_t drawn = f.closed && f.pieces.back().line ? f.pieces.size() - 1 : f.pieces.size();
    // Each piece adds only its end point (and its two handles for a curve), since its start is the
    // previous piece's end.
    for (size_t i = 0; i < drawn; ++i) {
        const Piece& p = f.pieces[i];
        if (p.line) {
            out += " L";
        } else {
            out += " C";
            appendPoint(out, p.p1);
            out += ' ';
            appendPoint(out, p.p2);
            out += ' ';
        }
        appendPoint(out, p.p3);
    }
    if (f.closed)
        out += " Z";
}

// Replaces the four characters that would break element text or a double-quoted attribute; every
// other byte is copied as is.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// XML forbids "--" inside a comment and a comment ending in "-".
std::string commentText(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Puts a space between consecutive dashes, so "a--b" becomes "a- -b" and "---" becomes "-
        // - -".
        if (c == '-' && !out.empty() && out.back() == '-')
            out += ' ';
        out += c;
    }
    // A final dash would run into the closing "-->" and form "--", so it is followed by a space.
    if (!out.empty() && out.back() == '-')
        out += ' ';
    return out;
}

} // namespace

std::string fragmentSvg(const Drawing& drawing, const std::string& command, const std::string& description) {
    // The bounds take in handles as well as anchors, so curves that bulge past their anchors still
    // fit.
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const Fragment& f : drawing.fragments) {
        for (const Piece& p : f.pieces) {
            for (const Vec& v : {p.p0, p.p1, p.p2, p.p3}) {
                minX = std::min(minX, v.x);
                minY = std::min(minY, v.y);
                maxX = std::max(maxX, v.x);
                maxY = std::max(maxY, v.y);
            }
        }
    }
    // With no fragments the bounds would stay infinite, so they are pinned to the origin to give a
    // finite viewBox.
    if (drawing.fragments.empty())
        minX = minY = maxX = maxY = 0;

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<!-- Made by the command: " + commentText(command) + " -->\n";
    if (!description.empty())
        out += "<!-- " + commentText(description) + " -->\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"";
    // Each edge is rounded outward to a whole point after the margin is added. For example, minX
    // 12.3 and maxX 50.6 give x = floor(2.3) = 2 and width = ceil(60.6) - 2 = 59.
    appendNumber(out, std::floor(minX - kMargin));
    out += ' ';
    appendNumber(out, std::floor(minY - kMargin));
    out += ' ';
    appendNumber(out, std::ceil(maxX + kMargin) - std::floor(minX - kMargin));
    out += ' ';
    appendNumber(out, std::ceil(maxY + kMargin) - std::floor(minY - kMargin));
    out += "\">\n  <desc>";
    if (!description.empty())
        out += escaped(description) + "\n";
    out += escaped(drawing.summary()) + "</desc>\n";

    std::string width;
    appendNumber(width, drawing.strokeWidth);
    // Layer indices follow drawing.layers; a layer with no fragment gets no group at all.
    for (size_t layer = 0; layer < drawing.layers.size(); ++layer) {
        const bool used = std::any_of(drawing.fragments.begin(), drawing.fragments.end(),
                                      [&](const Fragment& f) { return f.layer == layer; });
        if (!used)
            continue;
        out += "  <g id=\"" + escaped(drawing.layers[layer]) + "\">\n";
        for (const Fragment& f : drawing.fragments) {
            if (f.layer != layer || f.pieces.empty())
                continue;
            out += "    <path id=\"" + escaped(f.id) + "\" d=\"";
            appendPathData(out, f);
            out += "\" style=\"fill:none;stroke:";
            // The colour index wraps over the eight palette entries, and shade picks the dark or
            // the light entry.
            out += kPalette[f.colour % kPalette.size()][f.shade % 2];
            out += ";stroke-width:" + width + "\"/>\n";
        }
        out += "  </g>\n";
    }
    out += "</svg>\n";
    return out;
}

} // namespace bench
