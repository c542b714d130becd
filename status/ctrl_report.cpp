// The viewing report: its text for the page, and its delivery to the report address.

#include "control/kavo_player_ver20_ctrl.h"

#include "status/report_request.h"
#include "status/report_text.h"

#include <cstdint>

using namespace kavo::status;

namespace {

constexpr char kSendErrorText[] = "Send Error\n";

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
        static_cast<std::uint32_t>(static_cast<std::int64_t>(GetPosition())));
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
    const ReportDelivery delivery =
        ReportRequest::send(m_pPlayInfo->szReportUrl, ReportText(ReportValues::QueryEncoded));
    if (delivery == ReportDelivery::SendFailed)
        MessageBox(kSendErrorText, nullptr, MB_OK);
}
