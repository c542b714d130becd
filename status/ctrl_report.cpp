// The viewing report: its text for the page, and its delivery to the report address through
// the outbox, where reports that could not be delivered wait for the next delivery.

#include "control/kavo_player_ver20_ctrl.h"

#include "status/report_request.h"
#include "status/report_round.h"
#include "status/report_text.h"

#include <chrono>
#include <cstdint>
#include <optional>

using namespace kavo::status;

namespace {

constexpr char kSendErrorText[] = "Send Error\n";

// The round of the outbox beside the module's profile; it waits for the outbox as long as
// one request may take. The module's own application, also when a caller outside the module
// (a unit switch from the panel or a container) got here.
std::optional<ReportRound> outboxRound() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWinApp* app = AfxGetApp();
    if (!app)
        return std::nullopt;
    return ReportRound(ReportOutbox(ReportOutbox::folderBeside(app->profilePath())),
                       std::chrono::milliseconds(kavo::inet::timeouts().totalMs));
}

} // namespace

std::string CKavoPlayerVer20Ctrl::ReportText(ReportValues values) {
    ReportIdentity identity;
    if (m_pPlayInfo) {
        identity.userId = m_pPlayInfo->szUserId;
        identity.lecReqNum = m_pPlayInfo->szLecReqNum;
        identity.lecHisFlag = m_pPlayInfo->nLecHisFlag;
        identity.serverIp = m_pPlayInfo->szServerIp;
        identity.lecCode = m_pPlayInfo->szLecCode;
        identity.unitCode = m_pPlayInfo->szUnitCode;
        identity.time = m_pPlayInfo->szTime;
    }
    // Whole seconds as the player's 32 bits hold them (-1 without a player).
    const auto endTime = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::int64_t>(PositionSeconds())));
    return ReportText::build(identity, endTime, m_nSegTime, values);
}

BSTR CKavoPlayerVer20Ctrl::ResultData() {
    return CString(ReportText(ReportValues::AsStored).c_str()).AllocSysString();
}

bool CKavoPlayerVer20Ctrl::HasReportAddress() const {
    return m_pPlayInfo && m_pPlayInfo->szReportUrl[0] != '\0';
}

void CKavoPlayerVer20Ctrl::SendReport() {
    if (!m_pPlayInfo)
        return;
    const PendingReport report{m_pPlayInfo->szReportUrl, ReportText(ReportValues::QueryEncoded)};
    // The report is taken before its delivery, which may run the message loop; a FileOpen
    // from there waits until the delivery is done.
    m_bReportDue = FALSE;
    m_bReporting = TRUE;
    std::optional<ReportRound> round = outboxRound();
    const ReportDelivery delivery =
        round ? round->deliver(report).current : ReportRequest::send(report.address, report.query);
    if (ReportRequest::showsSendError(delivery))
        MessageBox(kSendErrorText, nullptr, MB_OK);
    // Whatever the status timer counted while the message was shown belongs to this report.
    m_bReportDue = FALSE;
    m_bReporting = FALSE;
}

void CKavoPlayerVer20Ctrl::SendWaitingReports() {
    if (std::optional<ReportRound> round = outboxRound())
        round->deliver(std::nullopt);
}
