// The four parameter fields: what the user may type into them, what a commit corrects,
// and how a command reads them into the live join parameters.
#include "base/TextHelpers.h"
#include "base/UserSuite.h"
#include "platform/core/Alert.h"
#include "platform/core/HostString.h"
#include "plugin/Plugin.h"
#include "plugin/qbGlobals.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace panel {

namespace {
// Length limits in bytes of the whole text after a change: the text must stay shorter.
constexpr size_t kNoLimit = SIZE_MAX;
constexpr size_t kAngleLimit = 4;
constexpr size_t kSmoothLimit = 6;
constexpr size_t kStraightLimit = 8;
// The largest value the host's single-precision number parse gives.
constexpr double kLargestHostReal = std::numeric_limits<float>::max();

// The host reads the text in the user's number format, in single precision. A text that
// is not a number (a lone "." or two of them get through the filters) reads as 0, the
// value the conversion starts from.
double hostNumber(const std::string& text) {
    return parseHostNumber(text);
}

// Digits, ".", Ctrl+Backspace (0x7F) and the private-use keys (first byte 0xEF) may
// change a field; Backspace (0x08) may not, so what it deleted comes back.
bool acceptableTyping(const std::string& typed) {
    if (typed.empty() || typed == ".")
        return true;
    auto first = static_cast<unsigned char>(typed[0]);
    return (first >= '0' && first <= '9') || first == 0x7F || first == 0xEF;
}

void filterField(hdi::core::TextField& field, std::string& savedText, size_t limit) {
    std::string current = field.text();
    // Until a text was accepted there is nothing to go back to: the first change stands.
    if (savedText.empty())
        savedText = current;
    if (acceptableTyping(field.lastTypedText()) && current.size() < limit)
        savedText = current;
    else
        field.setText(savedText);
}

struct RangeRule {
    double lowest, highest;
    const char* correction;
    const char* alert;
};

void commitField(hdi::core::TextField& field, std::string& savedText, const RangeRule* rule) {
    if (field.text().empty()) {
        field.setText("0");
        savedText = "0";
    } else {
        double value = hostNumber(field.text());
        if (rule && (value > rule->highest || value < rule->lowest)) {
            // Corrected first, so that a second commit during the alert finds nothing wrong.
            field.setText(rule->correction);
            savedText = rule->correction;
            hdi::core::showAlert(rule->alert);
        } else if (std::fabs(value) == kLargestHostReal) {
            // The host reads a number beyond single precision as the largest one: the field
            // shows that, so that it names the value a command will use, not the one typed.
            const std::string inEffect = formatNumber(value, -1);
            if (field.text() != inEffect) {
                field.setText(inEffect);
                savedText = inEffect;
            }
        }
    }
    field.focusHostWindow();
}

const RangeRule kAngleRule{-HUGE_VAL, 180.0, "180", "The angle setting cannot be more than 180"};
const RangeRule kSmoothRule{-HUGE_VAL, 180.0, "180", "The smoothing setting cannot be more than 180"};
const RangeRule kStraightRule{0.0, 1.0, ".0001",
                              "The Merge Straight setting cannot be less than 0 or more than 1"};
} // namespace

void Plugin::filterDistanceText() {
    filterField(distanceField, savedDistanceText, kNoLimit);
}
void Plugin::filterAngleText() {
    filterField(angleField, savedAngleText, kAngleLimit);
}
void Plugin::filterSmoothText() {
    filterField(smoothField, savedSmoothText, kSmoothLimit);
}
void Plugin::filterStraightText() {
    filterField(straightField, savedStraightText, kStraightLimit);
}

void Plugin::commitDistance() {
    commitField(distanceField, savedDistanceText, nullptr);
}
void Plugin::commitAngle() {
    commitField(angleField, savedAngleText, &kAngleRule);
}
void Plugin::commitSmooth() {
    commitField(smoothField, savedSmoothText, &kSmoothRule);
}
void Plugin::commitStraight() {
    commitField(straightField, savedStraightText, &kStraightRule);
}

void Plugin::readParameterFields() {
    gGlobals.joinDistance = hostNumber(distanceField.text());
    gGlobals.joinAngle = hostNumber(angleField.text());
    gGlobals.smoothAngle = hostNumber(smoothField.text());
    gGlobals.straightTolerance = hostNumber(straightField.text());
}

} // namespace panel
