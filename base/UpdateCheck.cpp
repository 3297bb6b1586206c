// The update check: the version service's reply and what it decides, the schedule of the
// automatic check, and the archive download handed to the browser.
#include "base/MakerSite.h"
#include "base/TextHelpers.h"
#include "base/qbBasePrefs.h"
#include "platform/core/Alert.h"
#include "platform/core/Date.h"
#include "platform/core/Duration.h"
#include "platform/core/HostApp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace qb {

namespace {

constexpr double kCurrentVersionNumber = 16.23;
constexpr const char* kProductCode = "BRSM";
constexpr int32_t kShortestInterval = 1;  // days
constexpr int32_t kLongestInterval = 180; // days
constexpr const char* kDateFormat = "Y-m-d";
constexpr const char* kOfflineText = "Internet appears to be offline.";

std::string versionAddress() {
    return makerSite() + "/check/currentversion.php?p=" + kProductCode;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The decimal exponent of a number's first significant digit, with its written exponent
// added (saturated far beyond any double): positive for a number of 10 or more, negative
// below 1. Zero for a number whose digits are all 0.
long long decimalMagnitude(std::string_view number) {
    size_t at = 0;
    if (at < number.size() && (number[at] == '+' || number[at] == '-'))
        ++at;
    long long magnitude = 0;
    bool significant = false, fraction = false;
    for (; at < number.size() && number[at] != 'e' && number[at] != 'E'; ++at) {
        if (number[at] == '.') {
            fraction = true;
            continue;
        }
        if (!significant && number[at] != '0') {
            significant = true;
            if (fraction)
                --magnitude;
        } else if (!significant && fraction) {
            --magnitude;
        } else if (significant && !fraction) {
            ++magnitude;
        }
    }
    if (!significant)
        return 0;
    long long exponent = 0;
    bool negative = false;
    if (at < number.size()) // past the 'e'
        ++at;
    if (at < number.size() && (number[at] == '+' || number[at] == '-'))
        negative = number[at++] == '-';
    constexpr long long kFarBeyond = 1'000'000'000;
    for (; at < number.size() && exponent < kFarBeyond; ++at)
        exponent = exponent * 10 + (number[at] - '0');
    return magnitude + (negative ? -exponent : exponent);
}

// The number at the start of the reply: white space skipped, an optional sign, digits with
// at most one full stop and an optional exponent, up to the first character that does
// not fit; 0 when no number starts the text.
double leadingNumber(const std::string& body) {
    size_t at = 0;
    while (at < body.size() && isBlank(body[at]))
        ++at;
    double sign = 1;
    if (at < body.size() && (body[at] == '+' || body[at] == '-'))
        sign = body[at++] == '-' ? -1 : 1;
    auto digit = [&](size_t i) { return i < body.size() && body[i] >= '0' && body[i] <= '9'; };
    if (!digit(at) && !(at < body.size() && body[at] == '.' && digit(at + 1)))
        return 0;
    double value = 0;
    const char* first = body.data() + at;
    auto [end, error] = std::from_chars(first, body.data() + body.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Past what a double holds: too small is 0, too large is infinite. The size
        // decides, not the exponent's sign: 1000...0e-5 is large, 0.000...1 is small.
        bool tiny = decimalMagnitude(std::string_view(first, size_t(end - first))) < 0;
        return tiny ? 0 : sign * std::numeric_limits<double>::infinity();
    }
    return sign * value;
}

bool isSuccess(int32_t httpStatus) {
    return httpStatus >= 200 && httpStatus <= 299;
}

std::string emptyReplyText() {
    return "Software update check for Brasmolinde plugin failed. Please check " +
           std::string(QB_MAKER_DOMAIN) + " web site for a product update, then contact " + supportEmail() +
           " if this problem persists.";
}

} // namespace

void qbBasePrefs::checkForUpdate(bool manual) {
    // One request at a time: the pending one keeps its callbacks. A check the user asks
    // for while an automatic one runs takes that one over, so its answer is shown.
    if (pendingRequest) {
        if (manual && pendingRequest->address() == versionAddress())
            manualCheck = true;
        return;
    }
    manualCheck = manual;
    pendingRequest.reset(hdi::core::InternetGET::create(
        versionAddress(), HDI_CORE_CALLBACK(qb::qbBasePrefs, this, onVersionResponse),
        HDI_CORE_CALLBACK(qb::qbBasePrefs, this, onVersionError)));
    // A request that cannot start would never answer and would hold the place for good.
    if (pendingRequest && !pendingRequest->start())
        pendingRequest.reset();
}

void qbBasePrefs::onVersionResponse() {
    std::string body;
    int32_t status = 0;
    if (pendingRequest) {
        body = pendingRequest->responseBody();
        status = pendingRequest->status();
    }
    pendingRequest.reset();

    if (body.empty()) {
        if (manualCheck)
            hdi::core::showAlert(emptyReplyText());
        manualCheck = false;
        return;
    }

    // An error page names no version, whatever number its text begins with.
    const double latest = isSuccess(status) ? leadingNumber(body) : 0;
    std::string message;
    if (latest > kCurrentVersionNumber) {
        message = "Brasmolinde update available: ";
        appendDisplayable(message, body);
    } else if (manualCheck) {
        message = "Your Brasmolinde plugin is up to date.";
    } else if (latest == -1) {
        hdi::core::showAlert("This version of Brasmolinde is not currently supported.");
    } else if (latest == 0) {
        hdi::core::showAlert("The plugin Brasmolinde is not currently listed. Please contact " +
                             supportEmail() + ".");
    }
    std::string().swap(body); // a long reply is held once, in the message
    if (message.empty())
        return; // the schedule stays: only a closed dialog moves it
    // The dialog shows already (a reply that came while it runs): what the person sees
    // and has typed there stays, and its own closing schedules the next check.
    if (updateDialog.isShowing())
        return;

    messageLabel.setText(message);
    daysField.setText(daysText);
    autoCheckBox.setState(autoCheckEnabled ? 1 : 0);
    if (autoCheckEnabled)
        daysField.focus();
    else
        daysField.focusHostWindow();
    updateDialog.showModal();
    afterUpdateDialog();
    manualCheck = false;
}

void qbBasePrefs::afterUpdateDialog() {
    scheduleNextCheck();
}

void qbBasePrefs::scheduleNextCheck() {
    checkIntervalDays = std::clamp(checkIntervalDays, kShortestInterval, kLongestInterval);
    hdi::core::Date next = hdi::core::Date::today();
    next.addDuration(hdi::core::Duration(checkIntervalDays));
    nextCheckDate = next.format(kDateFormat);
    checkDue = false;
    savePrefs();
}

void qbBasePrefs::onVersionError() {
    std::string message = "Unable to establish internet connection to check for Brasmolinde plugin update: " +
                          (pendingRequest ? pendingRequest->errorText() : std::string());
    pendingRequest.reset();
    if (manualCheck && message.find(kOfflineText) != std::string::npos)
        hdi::core::showAlert(message);
}

void qbBasePrefs::downloadUpdate() {
    // With a request pending the archive is not fetched; the user gets its address anyway.
    if (!pendingRequest) {
        pendingRequest.reset(hdi::core::InternetGET::create(
            downloadURL, HDI_CORE_CALLBACK(qb::qbBasePrefs, this, onDownloadResponse),
            HDI_CORE_CALLBACK(qb::qbBasePrefs, this, onDownloadError)));
        if (pendingRequest && pendingRequest->start())
            return;
        pendingRequest.reset();
    }
    hdi::core::hostAppAccessor().openURLInBrowser(downloadURL);
}

// The archive itself is not kept: the browser fetches what the user saves.
void qbBasePrefs::onDownloadResponse() {
    pendingRequest.reset();
    hdi::core::hostAppAccessor().openURLInBrowser(downloadURL);
}

void qbBasePrefs::onDownloadError() {
    pendingRequest.reset();
    hdi::core::hostAppAccessor().openURLInBrowser(downloadURL);
}

} // namespace qb
