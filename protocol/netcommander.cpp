/*
 * Runs one command exchange with a player. SetCommandTarget stores the address and the command and
 * loads the packet. Transact then opens a fresh connection to COMMAND_PORT, sends the whole
 * request, reads until the player closes and hands the reply to CReplyDecoder for status or data
 * decoding. Every failure writes a text into the command's error record through SetError and
 * returns 0, while success returns 1. m_bRequestSent and m_bRefused are cleared at the start of
 * each exchange, so they always describe the last one.
 */
#include "netcommander.h"

#include <QDeadlineTimer>

#include "commandcatalogue.h"
#include "commandsocket.h"
#include "replydecoder.h"
#include "replyterminator.h"
#include "resultstore.h"

namespace {

// Players act on these at once and do not answer: the exchange ends after
// sending.
bool ExpectsNoReply(qint32 id)
{
    // Checked only after the whole request went out, so for these two commands RequestSent is true
    // and the call returns 1 without reading anything.
    return id == CMD_UPDATE_FIRMWARE || id == CMD_REBOOT_DEVICE;
}

} // namespace

CNetCommander::CNetCommander(CResultStore *manager) : m_pManager(manager) {}

// The values take effect on the next Transact. connectMs bounds Connect, and receiveMs bounds the
// send and the read, each with a deadline of its own.
void CNetCommander::SetTimeouts(int connectMs, int receiveMs)
{
    m_connectTimeoutMs = connectMs;
    m_receiveTimeoutMs = receiveMs;
}

void CNetCommander::SetCommandTarget(const QString &address, const STP_CMD_TAG &command)
{
    m_strAddress = address;
    m_command = command;
    // The packet takes the command before ExecuteWithArgs sets its body, so the body is built in
    // the format this command's packet asks for.
    m_packet.SetCommand(command);
}

int CNetCommander::Execute(const QString &address, const STP_CMD_TAG &command)
{
    SetCommandTarget(address, command);
    return Transact();
}

int CNetCommander::ExecuteWithArgs(const QString &address, const STP_CMD_TAG &command,
                                   const QStringList &arguments)
{
    // An empty list returns before SetCommandTarget, so the address, command and packet keep their
    // earlier values. The flags are still cleared so that they do not report an older exchange.
    if (arguments.isEmpty()) {
        m_bRequestSent = false;
        m_bRefused = false;
        // The new command is not taken; the previous one carries the error.
        SetError(QStringLiteral("error: invalid argc"));
        return 0;
    }
    SetCommandTarget(address, command);
    m_packet.SetBody(CHttpPacket::FillBody(m_packet.GetBodyFormat(), arguments));
    return Transact();
}

void CNetCommander::SetError(const QString &text)
{
    // nCode 1 marks failure, and the text replaces whatever an earlier exchange left there.
    m_command.error.nCode = 1;
    m_command.error.strText = text;
}

int CNetCommander::Transact()
{
    m_bRequestSent = false;
    m_bRefused = false;
    CCommandSocket socket;
    // Only Done goes on; NoSocket, TimedOut and every other result each end the exchange with a
    // text of their own.
    switch (socket.Connect(m_strAddress, COMMAND_PORT, m_connectTimeoutMs)) {
    case CCommandSocket::Result::Done:
        break;
    case CCommandSocket::Result::NoSocket:
        SetError(QStringLiteral("error: socket creation failed"));
        return 0;
    case CCommandSocket::Result::TimedOut:
        SetError(QStringLiteral("error: socket connection timed out"));
        return 0;
    default:
        SetError(QStringLiteral("error: socket connection failed"));
        return 0;
    }

    // Sending and reading each start their own deadline. With the defaults an exchange can last up
    // to 5000 + 15000 + 15000 ms, that is 35 s, before it gives up.
    const QDeadlineTimer sendDeadline(m_receiveTimeoutMs);
    switch (socket.SendAll(m_packet.GetRequestBytes(), sendDeadline)) {
    case CCommandSocket::Result::Done:
        break;
    // Without a text the user would learn only that something failed.
    case CCommandSocket::Result::TimedOut:
        SetError(QStringLiteral("error: socket send timed out"));
        return 0;
    default:
        SetError(QStringLiteral("error: socket send failed"));
        return 0;
    }
    // Set only once SendAll reported Done.
    m_bRequestSent = true;
    if (ExpectsNoReply(m_command.nId))
        return 1;

    QByteArray reply;
    CReplyTerminator terminator;
    // Only the player's close yields a reply to decode. Whether a terminator was seen is passed
    // on, so that HandleReply can turn down a cut reply.
    switch (ReadUntilClosed(socket, reply, terminator)) {
    case ReadOutcome::Closed:
        return HandleReply(reply, terminator.Found());
    case ReadOutcome::TimedOut:
        SetError(QStringLiteral("error: socket receive timed out"));
        return 0;
    case ReadOutcome::TooLarge:
        SetError(QStringLiteral("error: reply too large"));
        return 0;
    case ReadOutcome::Failed:
        break;
    }
    // Failed, and any outcome the switch does not return from, ends here with this text.
    SetError(QStringLiteral("error: socket receive.. failed"));
    return 0;
}

// The player's close ends the reply; there is no length to go by.
CNetCommander::ReadOutcome CNetCommander::ReadUntilClosed(CCommandSocket &socket, QByteArray &reply,
                                                          CReplyTerminator &terminator)
{
    // A single deadline covers the whole read, not each chunk, so a player that trickles bytes
    // cannot stretch the wait past the receive time-out.
    const QDeadlineTimer deadline(m_receiveTimeoutMs);
    for (;;) {
        // start marks where the new chunk begins, so the terminator is fed only the new bytes
        // while the size check sees the running total.
        const qsizetype start = reply.size();
        switch (socket.Receive(reply, RECV_CHUNK_SIZE, deadline)) {
        case CCommandSocket::Result::Done:
            // Checked after each chunk has been appended, so the whole reply counts toward the
            // bound.
            if (reply.size() > MAX_REPLY_SIZE)
                return ReadOutcome::TooLarge;
            terminator.Feed(QByteArrayView(reply).sliced(start));
            break;
        case CCommandSocket::Result::Closed:
            return ReadOutcome::Closed;
        case CCommandSocket::Result::TimedOut:
            return ReadOutcome::TimedOut;
        default:
            return ReadOutcome::Failed;
        }
    }
}

int CNetCommander::HandleReply(const QByteArray &reply, bool bTerminated)
{
    // A connection that closed before the terminator arrived is taken as a cut reply and is not
    // decoded.
    if (!bTerminated) {
        SetError(QStringLiteral("error: Invalid Packet"));
        return 0;
    }
    // The bytes are read as UTF-8, and whatever precedes the XML declaration is dropped before
    // parsing.
    return ParseReply(ExtractXml(QString::fromUtf8(reply)));
}

QString CNetCommander::ExtractXml(const QString &reply)
{
    return CReplyDecoder::ExtractXml(reply);
}

int CNetCommander::ParseReply(const QString &xml)
{
    // bSet equal to 1 picks status decoding, with the operation name used in the error text; every
    // other value is treated as a data command.
    if (m_command.bSet == 1)
        return ParseStatusReply(xml, m_command.strOperation);
    return ParseDataReply(xml);
}

int CNetCommander::ParseStatusReply(const QString &xml, const QString &operation)
{
    // DecodeStatus clears m_bRefused first and sets it only for an errcode other than "1".
    return CReplyDecoder::DecodeStatus(xml, operation, m_command.error, &m_bRefused);
}

int CNetCommander::ParseDataReply(const QString &xml)
{
    STP_CMD_RESULT_TAG result;
    // On failure DecodeData has already filled the error record, and nothing is stored.
    if (!CReplyDecoder::DecodeData(xml, m_command.nId, result, m_command.error))
        return 0;
    // Without a store the decoded result is dropped, yet the call still returns 1.
    if (m_pManager)
        m_pManager->StoreResult(result);
    return 1;
}
