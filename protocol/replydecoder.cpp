/*
 * Turns a player's XML reply into error and result records. DecodeStatus reads the root element's
 * errcode attribute. DecodeData chooses by command number between one required field, a set of
 * optional fields and the access point list. Every record appended to result.listItems is a
 * string-to-string map. Each failure sets nCode to 1 and a text through SetError, then returns 0.
 * Parsing goes through CXmlDocument, whose nodes are pugixml nodes.
 */
#include "replydecoder.h"

#include <array>

#include "commandcatalogue.h"
#include "wirevocabulary.h"
#include "xmldocument.h"

namespace {

using namespace WireVocabulary;

void SetError(STP_CMD_ERROR_TAG &error, const QString &text)
{
    error.nCode = 1;
    error.strText = text;
}

QString MissingNodeText(QLatin1String name)
{
    return QStringLiteral("error: xml parsing, invalied xml-node(%1)").arg(name);
}

// One record holding the required element, or an error when it is absent.
int DecodeRequired(const CXmlDocument &doc, QLatin1String name, QLatin1String key,
                   STP_CMD_RESULT_TAG &result, STP_CMD_ERROR_TAG &error)
{
    // name selects the element and key names it in the record, so the connected ESSID is stored
    // under CONNECTED_ESSID rather than under the element's own name.
    const std::optional<QString> value = doc.SelectText(name.data());
    if (!value) {
        SetError(error, MissingNodeText(name));
        return 0;
    }
    result.listItems.append(CMapStringToString{{key, *value}});
    return 1;
}

// One record with whichever of the fields the reply carries; none is required.
template <size_t N>
void DecodeOptional(const CXmlDocument &doc, const std::array<QLatin1String, N> &fields,
                    STP_CMD_RESULT_TAG &result)
{
    // The record is appended even when it stays empty, so these commands always yield exactly one
    // item.
    CMapStringToString item;
    for (const QLatin1String field : fields) {
        if (const std::optional<QString> value = doc.SelectText(field.data()))
            item.insert(field, *value);
    }
    result.listItems.append(item);
}

bool IsAccessPointField(const char *name)
{
    for (const QLatin1String field : ACCESS_POINT_FIELDS) {
        if (qstrcmp(field.data(), name) == 0)
            return true;
    }
    return false;
}

// Every child of aplist is one access point, whatever its name; records that
// carry none of the known fields are left out.
int DecodeAccessPoints(const CXmlDocument &doc, STP_CMD_RESULT_TAG &result,
                       STP_CMD_ERROR_TAG &error)
{
    const pugi::xml_node list = doc.SelectElement(APLIST.data());
    if (!list) {
        SetError(error, MissingNodeText(APLIST));
        return 0;
    }
    // Text or comment nodes inside aplist, and entries with no known field, give empty maps, which
    // are dropped. Unknown child elements of an entry are skipped, so each record holds known
    // fields only.
    for (const pugi::xml_node &entry : list.children()) {
        CMapStringToString item;
        for (const pugi::xml_node &field : entry.children()) {
            if (field.type() == pugi::node_element && IsAccessPointField(field.name()))
                item.insert(QString::fromUtf8(field.name()), CXmlDocument::NodeText(field));
        }
        if (!item.isEmpty())
            result.listItems.append(item);
    }
    // An aplist with no entries still succeeds, with an empty list.
    return 1;
}

} // namespace

QString CReplyDecoder::ExtractXml(const QString &reply)
{
    // The first "<?xml" wins; any text before it is discarded.
    const qsizetype start = reply.indexOf(QLatin1String("<?xml"));
    return start < 0 ? QString() : reply.mid(start);
}

int CReplyDecoder::DecodeStatus(const QString &xml, const QString &operation,
                                STP_CMD_ERROR_TAG &error, bool *refused)
{
    // Cleared first, so that no failure before the errcode check can read as a refusal.
    if (refused)
        *refused = false;
    CXmlDocument doc;
    if (!doc.LoadXml(xml)) {
        SetError(error, QStringLiteral("error: xml parsing failed"));
        return 0;
    }
    const pugi::xml_node root = doc.SelectElement(ROOT.data());
    if (!root) {
        SetError(error, MissingNodeText(ROOT));
        return 0;
    }
    const pugi::xml_attribute errcode = root.attribute(ERRCODE.data());
    // A missing errcode returns 0 without touching error, so the caller keeps whatever text the
    // record held, and refused stays false.
    if (!errcode)
        return 0;
    const QString value = QString::fromUtf8(errcode.value());
    // The value must be exactly "1"; anything else, "01" or " 1" included, is a refusal.
    if (value == QLatin1String("1"))
        return 1;
    if (refused)
        *refused = true;
    SetError(error,
             QStringLiteral("tavrion setup error : command=%1, errcode =%2").arg(operation, value));
    return 0;
}

int CReplyDecoder::DecodeData(const QString &xml, qint32 cmdId, STP_CMD_RESULT_TAG &result,
                              STP_CMD_ERROR_TAG &error)
{
    CXmlDocument doc;
    if (!doc.LoadXml(xml)) {
        SetError(error, QStringLiteral("error: xml parsing loadXML() failed"));
        return 0;
    }
    // The command number is set and the list cleared before the switch, so even a failed decode
    // leaves no records from an earlier call.
    result.nCmdId = cmdId;
    result.listItems.clear();
    switch (cmdId) {
    case CMD_GET_DEVICE_NAME:
        return DecodeRequired(doc, DEVICENAME, DEVICENAME, result, error);
    case CMD_GET_WIFI_ON_OFF:
        return DecodeRequired(doc, WIFIONOFF, WIFIONOFF, result, error);
    case CMD_GET_AP_LIST:
        return DecodeAccessPoints(doc, result, error);
    case CMD_GET_DEVICE_INFO:
        DecodeOptional(doc, DEVICE_INFO_FIELDS, result);
        return 1;
    case CMD_GET_LAN_SETUP:
    case CMD_GET_WIFI_SETUP:
        DecodeOptional(doc, IP_SETUP_FIELDS, result);
        return 1;
    case CMD_GET_CONNECTED_ESSID:
        return DecodeRequired(doc, ESSID, CONNECTED_ESSID, result, error);
    // Other commands succeed with an empty list.
    default: // nothing of these replies is used
        return 1;
    }
}
