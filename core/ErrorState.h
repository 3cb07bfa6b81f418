#pragma once
// ErrorState: the process-wide error record (a custom message and the last
// error code) with the table of error texts. Nothing in the engine writes a
// code today; failures are reported by return values and log lines, so the
// last code reads 0.

#include <string>

class ErrorState
{
public:
    // The single record, made on first use and destroyed at exit.
    static ErrorState& get();

    // Returns the last error code and resets it to 0.
    int takeLastError();
    // Stores an error code.
    void setLastError(int code) { _lastError = code; }
    // Stores the text that code 1 reports.
    void setCustomMessage(const std::string& text) { _customMessage = text; }
    // The text of a code: "No error", the custom message for 1, the fixed
    // texts for 2 to 8, else "Invalid error code".
    std::string getString(int code) const;

private:
    ErrorState() = default;
    std::string _customMessage;
    int _lastError = 0;
};
