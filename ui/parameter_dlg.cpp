#include "parameter_dlg.h"

#include "app_state.h"
#include "file_access.h"
#include "orvanta_engine.h"
#include "resource.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string FileNameOf(const std::string& path)
{
    return path.substr(FileNameStart(path));
}

}  // namespace

BEGIN_MESSAGE_MAP(CParameterDlg, CDialog)
    ON_COMMAND(IDOK, &CParameterDlg::OnOK)
END_MESSAGE_MAP()

CParameterDlg::CParameterDlg() : CDialog(IDD_PARAMETER) {}

BOOL CParameterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const std::string_view type : FLIGHT_TYPES)
        SendDlgItemMessage(IDC_TYPE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::string(type).c_str()));
    const LRESULT initial = SendDlgItemMessage(IDC_TYPE_LIST, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(std::string(DEFAULT_FLIGHT_TYPE).c_str()));
    SendDlgItemMessage(IDC_TYPE_LIST, LB_SETCURSEL, static_cast<WPARAM>(initial));
    SetDlgItemText(IDC_PERCENTAGE, std::string(DEFAULT_PERCENTAGE).c_str());
    SetDlgItemText(IDC_AIRPORT, std::string(DEFAULT_AIRPORT).c_str());
    return TRUE;
}

void CParameterDlg::OnOK()
{
    // OK again while the run handles messages.
    if (m_running)
        return;
    std::string flightType;
    if (const LRESULT selected = SendDlgItemMessage(IDC_TYPE_LIST, LB_GETCURSEL); selected != LB_ERR) {
        std::vector<char> text(static_cast<std::size_t>(SendDlgItemMessage(IDC_TYPE_LIST, LB_GETTEXTLEN, selected)) + 1);
        SendDlgItemMessage(IDC_TYPE_LIST, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(text.data()));
        flightType = text.data();
    }
    std::string percentage;
    std::string airport;
    GetDlgItem(IDC_PERCENTAGE)->GetWindowText(percentage, static_cast<int>(PERCENTAGE_MAX_LENGTH) + 1);
    GetDlgItem(IDC_AIRPORT)->GetWindowText(airport, static_cast<int>(AIRPORT_MAX_LENGTH) + 1);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    Clock::time_point handled = started;
    const auto showProgress = [&](std::uint64_t read, std::uint64_t size) {
        const Clock::time_point now = Clock::now();
        if (now - handled < std::chrono::milliseconds(50))
            return;
        handled = now;
        if (now - started >= std::chrono::milliseconds(500)) {
            constexpr std::uint64_t kMegabyte = 1024 * 1024;
            SetWindowText(("Parameter: " + std::to_string(read / kMegabyte) + " of " + std::to_string(size / kMegabyte)
                           + " MB read")
                              .c_str());
        }
        AfxPumpWaitingMessages();
    };
    m_running = true;
    m_stop = false;
    const ReduceResult result = [&] {
        CWaitCursor wait;
        return ReduceFlightPlanFile(g_inputPath, MakeReduceParameters(percentage, airport, flightType), &m_stop,
                                    RunMode::Write, showProgress);
    }();
    m_running = false;
    g_outputFileName = result.outputFileName;
    g_plansRead = result.plansRead;
    g_plansKept = result.plansKept;
    // A run that wrote nothing usable must not end like one that did, and
    // the failure screen says why, as orvanta-reduce does.
    g_failureReason = result.Succeeded() ? std::string() : FileNameOf(g_inputPath) + ": " + FailureReason(result);
    EndDialog(result.Succeeded() ? IDOK : IDABORT);
}

void CParameterDlg::OnCancel()
{
    if (m_running)
        m_stop = true;
    else
        CDialog::OnCancel();
}
