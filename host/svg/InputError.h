#pragma once
// A drawing that cannot be read: the one message a person needs to find the fault.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace host {

class InputError : public std::runtime_error {
  public:
    // line and column count from 1; 0 when the fault has no place in the text (an
    // unreadable file). what() is "file:line:column: message" or "file: message".
    InputError(std::string file, size_t line, size_t column, const std::string& message)
        : std::runtime_error(format(file, line, column, message)), file_(std::move(file)), line_(line),
          column_(column) {}

    const std::string& file() const { return file_; }
    size_t line() const { return line_; }
    size_t column() const { return column_; }

  private:
    static std::string format(const std::string& file, size_t line, size_t column,
                              const std::string& message) {
        if (line == 0)
            return file + ": " + message;
        return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
    }

    std::string file_;
    size_t line_;
    size_t column_;
};

} // namespace host
