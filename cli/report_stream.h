// Where orvanta-reduce writes its report and its messages. Each text goes out
// with one call and any failure is kept, so that a closed pipe or a full disk
// never ends the program halfway and never passes unnoticed. On Windows a
// console gets the text as UTF-16, so that any name shows in any code page,
// and the console's code page is left alone; a file or a pipe gets what
// cmd.exe's own programs write there, CR LF line ends in the console's code
// page. Elsewhere the report is UTF-8 with LF line ends.
#pragma once

#include <string_view>

class ReportStream {
public:
    enum class Which { Output, Error };
    explicit ReportStream(Which which) : m_which(which) {}

    // Writes all of `text`; false when it could not, with Failure() saying why.
    bool Write(std::string_view text);
    // The errno value of the first failed write, or 0: EPIPE for a pipe whose
    // reader has gone.
    int Failure() const { return m_failure; }

private:
    Which m_which;
    int m_failure = 0;
};
