/*
 * Checks the functions that turn the authority's answer code into the status stored for a note and
 * into the Portuguese text shown to the user. Every case passes plain literals and compares the
 * returned string, so no data module or web service has to be set up. An empty string is a result
 * in its own right here: it means the function has no message of its own and the caller must use
 * another text.
 */
#include "issuing/send/send_answers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(SendAnswersTest, TheStatusAnNFCeIsStoredWithAfterASend)
{
    // The code alone does not decide the status. Code 0 gives PENDENTE when both flags are false
    // but CONTIGENCIA when either one is set, while 225 brings a note already printed back to
    // PENDENTE.
    struct Caso {
        bool offline, impressa;
        int cStat;
        const char *status;
    } casos[] = {
        {false, false, 100, "AUTORIZADA"},
        {false, false, 0, "PENDENTE"},    // no answer, or the batch refused whole
        {false, false, 539, "PENDENTE"},  // refused: to be mended and sent again
        {true, false, 0, "CONTIGENCIA"},  // issued offline now
        {false, true, 100, "AUTORIZADA"}, // printed in contingency, now authorised
        {false, true, 0, "CONTIGENCIA"},  // printed in contingency, not judged: transmitted again as it is
        {false, true, 225, "PENDENTE"},   // printed in contingency, its content refused: re-signed under its key
    };
    // All rows share one assertion, so the flags and the code are streamed to tell which row
    // failed.
    for (const Caso &c : casos)
        EXPECT_EQ(StatusNFCeAposEnvio(c.offline, c.impressa, c.cStat), QString::fromLatin1(c.status))
            << c.offline << c.impressa << c.cStat;
}

TEST(SendAnswersTest, ABatchRefusedWholeIsToldInPortugueseWithTheAuthoritysTextLast)
{
    // The caller passes just the predicate, "FICOU PENDENTE"; the function puts "A NOTA " before
    // it and a full stop after it.
    const QString m452 = MensagemLoteRecusado(452, u"Rejeição: Solicitada resposta assíncrona"_s, u"SP"_s,
                                              u"NFC-e 000042"_s, u"FICOU PENDENTE"_s);
    EXPECT_TRUE(m452.startsWith(u"A SEFAZ RECUSOU O ENVIO DA NFC-e 000042 (452)"_s)) << m452.toStdString();
    EXPECT_TRUE(m452.contains(u"A NOTA FICOU PENDENTE."_s)) << m452.toStdString();
    // The leading \r pins the authority's text to a line of its own at the end of the message.
    EXPECT_TRUE(m452.endsWith(u"\rRejeição: Solicitada resposta assíncrona"_s)) << m452.toStdString();

    const QString m776 = MensagemLoteRecusado(776, u"Rejeição: síncrona"_s, u"MG"_s, u"NF-e 000007"_s,
                                              u"FICOU PENDENTE"_s);
    // The second piece has no u prefix of its own: adjacent literals are joined first, and the
    // prefix and the _s suffix then apply to the whole.
    EXPECT_TRUE(m776.startsWith(u"A SEFAZ DE MG NÃO OFERECE A RESPOSTA SÍNCRONA (776): A NF-e 000007 NÃO FOI "
                                "AUTORIZADA"_s))
        << m776.toStdString();
    // With no state given, "SUA UF" takes the place of the state's name.
    EXPECT_TRUE(MensagemLoteRecusado(776, u"x"_s, QString(), u"NF-e 1"_s, u"y"_s).startsWith(u"A SEFAZ DE SUA UF"_s));

    // Other codes keep the authority's own text.
    EXPECT_TRUE(MensagemLoteRecusado(225, u"Rejeição: Falha no Schema XML"_s, u"SP"_s, u"n"_s, u"s"_s).isEmpty());
    // Code 0 means that no answer came, so there is no refusal to tell.
    EXPECT_TRUE(MensagemLoteRecusado(0, QString(), u"SP"_s, u"n"_s, u"s"_s).isEmpty());
}

TEST(SendAnswersTest, ALostAnswerSettledByTheQuery)
{
    const QString tecnico = u"Timeout was reached"_s;
    // The equality below covers the whole text, so it also proves that the status phrase,
    // "ignorada", is left out once the note is authorised.
    const QString autorizada =
        MensagemRespostaPerdida(TConsultaPerdida::Autorizada, u"NFC-e 000042"_s, u"135250000000001"_s,
                                u"ignorada"_s, tecnico);
    EXPECT_EQ(autorizada, u"A RESPOSTA DA SEFAZ AO ENVIO DA NFC-e 000042 NÃO CHEGOU\rA CONSULTA À SEFAZ "
                          "CONFIRMOU: NOTA AUTORIZADA, PROTOCOLO 135250000000001\rTimeout was reached"_s);

    // No protocol exists in this case; the status phrase is what fills the sentence.
    const QString naoRecebida = MensagemRespostaPerdida(TConsultaPerdida::NaoRecebida, u"NF-e 000009"_s, QString(),
                                                        u"FICOU PENDENTE, COM O MESMO NÚMERO"_s, tecnico);
    EXPECT_TRUE(naoRecebida.contains(u"ELA NÃO A RECEBEU: A NOTA FICOU PENDENTE, COM O MESMO NÚMERO. ENVIE-A "
                                     "NOVAMENTE."_s))
        << naoRecebida.toStdString();
    EXPECT_TRUE(naoRecebida.endsWith(u"\r"_s + tecnico));

    // The query told nothing either: the caller shows the transport's failure.
    EXPECT_TRUE(MensagemRespostaPerdida(TConsultaPerdida::SemResposta, u"n"_s, QString(), u"s"_s, tecnico).isEmpty());
}

TEST(SendAnswersTest, ANoteIsNamedByItsModelAndSixDigitNumber)
{
    // The number is padded with zeros to six digits, 42 becoming 000042, and the model picks the
    // prefix: 65 gives NFC-e, 55 gives NF-e.
    EXPECT_EQ(NomeDaNota(65, 42), u"NFC-e 000042"_s);
    EXPECT_EQ(NomeDaNota(55, 123), u"NF-e 000123"_s);
    // Six digits is a minimum width: a seven-digit number is kept whole, not cut.
    EXPECT_EQ(NomeDaNota(65, 1234567), u"NFC-e 1234567"_s);
}

}  // namespace
