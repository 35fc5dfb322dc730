/*
 * Sends a QNA request whose callback checks the packet name, parses the JSON and hands the reply's
 * url to the external browser.
 */
#include "popups/SupportPage.h"

#include "engine/io/Log.h"
#include "engine/services/WebView.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"

void OpenSupportPage(const std::string& who) {
    // who is captured by value, so the callback can still log it after this function has returned.
    NetworkConnector::GetInstance()->SendQNA(
        [who](const std::string& packetName, const std::string& replyJson) {
            if (packetName != ToC_USER_QNA::kName) return;
            ToC_USER_QNA reply;
            if (!ParseReply(replyJson, reply)) return;
            if (!engine::services::WebView::Current().OpenExternal(reply.url))
                engine::Log::Warning(who, ": the support address is not https with a host; not opened");
        });
}
