// Reads arbitrary bytes as a reply line of the Windows-side helper. A line that parses must be
// exactly what the helper would have written for that reply, and every word of it must read
// back as a text or a number without harm. The bytes also go through the hex encoding of
// requests, which must give them back unchanged in one word.
#include "FuzzSupport.h"
#include "wine/HelperProtocol.h"

#include <QByteArray>

using namespace zonarium;
using namespace zonarium::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input = InputBytes(data, size);

    const QByteArray word = helperHex(input);
    Require(!word.isEmpty() && !word.contains(' ') && !word.contains('\n'));
    Require(helperUnhex(word) == input.toByteArray());

    const std::optional<HelperReply> reply = parseHelperReply(input);
    if (!reply) {
        return 0;
    }
    QByteArray written = reply->ok() ? QByteArray("OK") : "ERR " + QByteArray::number(reply->error);
    Require(reply->ok() ? reply->error == 0 : reply->error > 0 && reply->words.isEmpty());
    for (const QByteArray& replyWord : reply->words) {
        written += ' ' + replyWord;
        helperUnhex(replyWord);
        helperNumber(replyWord, 16);
        helperNumber(replyWord, 10);
    }
    Require(written == input);
    return 0;
}
