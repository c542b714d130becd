// The viewing report: its text for the page, and its delivery to the report address through
// the outbox, where reports that could not be delivered wait for the next delivery.

#include "control/kavo_player_ver20_ctrl.h"

#include "control/transport_math.h"
#include "status/report_address.h"
#include "status/report_request.h"
#include "status/report_resender.h"
#include "status/report_round.h"
#include "status/report_text.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

using namespace kavo::status;

namespace {

constexpr char kSendErrorText[] = "Send Error\n";

// The outbox beside the module's profile. The module's own application, also when a caller
// outside the module (a unit switch from the panel or a container) got here.
std::optional<std::filesystem::path> outboxFolder() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWinApp* app = AfxGetApp();
    if (!app)
        return std::nullopt;
    return ReportOutbox::folderBeside(app->profilePath());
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
    // The position's 32 bits read as signed (-1 without a player).
    const auto endTime =
        static_cast<std::int32_t>(kavo::control::secondsAs32Bits(PositionSeconds()));
    return report_text::build(identity, endTime, m_record.times(), values);
}

BSTR CKavoPlayerVer20Ctrl::ResultData() {
    return CString(ReportText(ReportValues::AsStored).c_str()).AllocSysString();
}

bool CKavoPlayerVer20Ctrl::HasReportAddress() const {
    return m_pPlayInfo && m_pPlayInfo->szReportUrl[0] != '\0';
}

// The current report costs the user-interface thread at most one request's time bound: the
// resender's round is stopped first (its request to another server cancelled at once, one to
// this report's server allowed to finish within that bound, as this report comes after it),
// then the waiting reports to this report's server and this report go within what is left.
void CKavoPlayerVer20Ctrl::SendReport() {
    if (!m_pPlayInfo)
        return;
    const PendingReport report{m_pPlayInfo->szReportUrl, ReportText(ReportValues::QueryEncoded)};
    // The report is taken before its delivery, which may run the message loop; a FileOpen
    // from there waits until the delivery is done.
    m_record.reportTaken();
    m_bReporting = TRUE;
    const long boundMs = kavo::inet::timeouts().totalMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    ReportResender::instance().stop(ReportAddress::split(report.address).host, deadline);
    ReportDelivery delivery = ReportDelivery::Sent;
    if (const auto folder = outboxFolder()) {
        RoundLimits limits;
        limits.deadline = deadline;
        delivery = ReportRound(ReportOutbox(*folder), std::chrono::milliseconds(boundMs),
                               std::move(limits))
                       .deliver(report)
                       .current;
    } else {
        delivery = report_request::send(report.address, report.query);
    }
    if (report_request::showsSendError(delivery))
        MessageBox(kSendErrorText, nullptr, MB_OK);
    // Whatever the status timer counted while the message was shown belongs to this report.
    m_record.reportTaken();
    m_bReporting = FALSE;
    // The reports to other servers go on waiting for the resender, while the control lives.
    if (m_bOutboxTried && !m_bClosing)
        SendWaitingReports();
}

void CKavoPlayerVer20Ctrl::SendWaitingReports() {
    if (const auto folder = outboxFolder())
        ReportResender::instance().start(*folder);
}

void CKavoPlayerVer20Ctrl::StopSendingWaitingReports() {
    ReportResender::instance().stop({}, std::chrono::steady_clock::now());
}
