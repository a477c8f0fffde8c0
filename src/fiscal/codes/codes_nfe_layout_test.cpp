/*
 * Checks the NF-e layout conversions and, in a second suite, the vehicle and weapon texts of
 * product details. Simple code pairs go through a shared sample table, while the other tests cover
 * what a plain pair cannot show: repeated service names, fallbacks for unknown input, version
 * limits and texts that depend on the layout version. Expected values are written out as literals
 * instead of being taken from the production tables, so a mistaken table edit makes a test fail.
 * The tests share no state and can run in any order.
 */
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/codes/codes_product_detail.h"

#include "fiscal/codes/code_tables_test.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace pcnConversao::testing;

// Keeps the usage example in codes_nfe_layout.h true; change both together.
TEST(CodesNfeLayout, HeaderExample)
{
    const QString s = LayOutToServico(LayNfeAutorizacao);
    // Starts false so that the later check proves the conversion set it.
    bool ok = false;
    // ok is written by the innermost call; the two outer conversions do not report failure.
    EXPECT_EQ(SchemaNFeToStr(LayOutToSchema(ServicoToLayOut(ok, s))), QStringLiteral("Nfe"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(DblToVersaoDF(ok, 4.0), ve400);
}

TEST(CodesNfeLayout, Samples)
{
    // Each row names both directions of a pair, a value and its code. "RecepcaoEvento" is left out
    // because three layouts share it and it reads back as just one of them; ServicesAndSchemas
    // covers it.
    const Sample samples[] = {
        PCN_SAMPLE(LayOutToServico, ServicoToLayOut, LayNfeRecepcao, "NfeRecepcao"),
        PCN_SAMPLE(LayOutToServico, ServicoToLayOut, LayNfeConsulta, "NfeConsultaProtocolo"),
        PCN_SAMPLE(LayOutToServico, ServicoToLayOut, LayNFeDownloadNFe, "NfeDownloadNF"),
        PCN_SAMPLE(LayOutToServico, ServicoToLayOut, LayDistDFeInt, "NFeDistribuicaoDFe"),
        PCN_SAMPLE(LayOutToServico, ServicoToLayOut, LayNFCeEPEC, "EventoEPEC"),
        PCN_SAMPLE(FinNFeToStr, StrToFinNFe, fnNormal, "1"),
        PCN_SAMPLE(FinNFeToStr, StrToFinNFe, fnDevolucao, "4"),
        PCN_SAMPLE(FinNFeToStr, StrToFinNFe, fnNotaDebito, "6"),
        PCN_SAMPLE(ModeloDFToStr, StrToModeloDF, moNFe, "55"),
        PCN_SAMPLE(ModeloDFToStr, StrToModeloDF, moNFCe, "65"),
        PCN_SAMPLE(IndIntermedToStr, StrToIndIntermed, iiSemOperacao, ""),
        PCN_SAMPLE(IndIntermedToStr, StrToIndIntermed, iiOperacaoSemIntermediador, "0"),
        PCN_SAMPLE(IndIntermedToStr, StrToIndIntermed, iiOperacaoComIntermediador, "1"),
        PCN_SAMPLE(AutorizacaoToStr, StrToAutorizacao, taNaoPermite, "0"),
        PCN_SAMPLE(AutorizacaoToStr, StrToAutorizacao, taPermite, "1"),
        PCN_SAMPLE(modFreteToStr, StrTomodFrete, mfContaEmitente, "0"),
        PCN_SAMPLE(modFreteToStr, StrTomodFrete, mfProprioDestinatario, "4"),
        PCN_SAMPLE(modFreteToStr, StrTomodFrete, mfSemFrete, "9"),
        PCN_SAMPLE(tpOPToStr, StrTotpOP, toVendaConcessionaria, "1"),
        PCN_SAMPLE(tpOPToStr, StrTotpOP, toOutros, "0"),
        PCN_SAMPLE(condVeicToStr, StrTocondVeic, cvAcabado, "1"),
        PCN_SAMPLE(condVeicToStr, StrTocondVeic, cvSemiAcabado, "3"),
        PCN_SAMPLE(tpArmaToStr, StrTotpArma, taUsoPermitido, "0"),
        PCN_SAMPLE(tpArmaToStr, StrTotpArma, taUsoRestrito, "1"),
        PCN_SAMPLE(IndEscalaToStr, StrToIndEscala, ieRelevante, "S"),
        PCN_SAMPLE(IndEscalaToStr, StrToIndEscala, ieNaoRelevante, "N"),
        PCN_SAMPLE(IndEscalaToStr, StrToIndEscala, ieNenhum, ""),
    };
    CheckSamples(samples);
    // QR Code versions have no function that reads them back, so they cannot be sample rows and
    // are checked one way.
    EXPECT_EQ(VersaoQrCodeToStr(veqr000), QStringLiteral("0"));
    EXPECT_EQ(VersaoQrCodeToStr(veqr200), QStringLiteral("2"));
    EXPECT_EQ(VersaoQrCodeToDbl(veqr100), 1.0);
    EXPECT_EQ(VersaoQrCodeToDbl(veqr200), 2.0);
}

TEST(CodesNfeLayout, ServicesAndSchemas)
{
    EXPECT_EQ(LayOutToServico(LayNFeCCe), QStringLiteral("RecepcaoEvento"));
    bool ok = false;
    // Covers two rules at once: letter case is ignored, and the last of the three rows with this
    // name is the one returned.
    EXPECT_EQ(ServicoToLayOut(ok, QStringLiteral("recepcaoevento")), LayNFeEventoAN);
    EXPECT_TRUE(ok);

    struct Case {
        const char *service, *schema;
    };
    // Runs the whole path from service name to schema base name. The last row pins the fallback:
    // an unknown service becomes LayNfeRecepcao, whose schema is schNfe, so the result is "Nfe"
    // just as for a real service.
    const Case chain[] = {
        {"NfeAutorizacao", "Nfe"}, {"RecepcaoEvento", "envEvento"},
        {"NfeRetAutorizacao", "retEnviNFe"}, {"NfeRetRecepcao", "consReciNFe"},
        {"NfeInutilizacao", "InutNFe"}, {"AdministrarCSCNFCe", "admCscNFCe"},
        {"NoSuchService", "Nfe"},
    };
    // ok is not checked in this loop because the last row is meant to fail; the service name is
    // streamed to show which row broke.
    for (const Case &c : chain)
        EXPECT_EQ(SchemaNFeToStr(LayOutToSchema(ServicoToLayOut(ok, QString::fromLatin1(c.service)))),
                  QString::fromLatin1(c.schema))
            << c.service;

    // TLayOut ends at 16, so 40 matches no row. The cast is well defined because the enumeration
    // has int as its fixed underlying type.
    EXPECT_EQ(LayOutToSchema(static_cast<TLayOut>(40)), schErro);
    EXPECT_EQ(SchemaNFeToStr(schconsStatServ), QStringLiteral("consStatServ"));
    // The prefix is cut from the error value too, giving a name that looks like an ordinary one.
    EXPECT_EQ(SchemaNFeToStr(schErro), QStringLiteral("Erro"));
    EXPECT_EQ(SchemaNFeToStr(schEnvEventoCancNFe), QStringLiteral("EnvEventoCancNFe"));
    EXPECT_EQ(SchemaNFeToStr(schAtorInteressadoNFe), QStringLiteral("AtorInteressadoNFe"));

    EXPECT_EQ(SchemaEventoToStr(schEnvCCe), QStringLiteral("e110110"));
    EXPECT_EQ(SchemaEventoToStr(schcancNFe), QStringLiteral("e110111"));
    EXPECT_EQ(SchemaEventoToStr(schManifDestOperNaoRealizada), QStringLiteral("e210240"));
    EXPECT_EQ(SchemaEventoToStr(schAtorInteressadoNFe), QStringLiteral("e110150"));
    // Qt treats null and empty strings as equal, so this passes whichever of the two the lookup
    // returns.
    EXPECT_EQ(SchemaEventoToStr(schNfe), QString());
    EXPECT_EQ(SchemaEventoToStr(schenvEvento), QString());
}

TEST(CodesNfeLayout, ModelAndVersions)
{
    // Starts true so that the failed reading must clear it.
    bool ok = true;
    EXPECT_EQ(StrToModeloDF(ok, QStringLiteral("57")), moNFe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ModeloDFToPrefixo(moNFCe), QStringLiteral("NFCe"));
    EXPECT_EQ(ModeloDFToPrefixo(moNFe), QStringLiteral("NFe"));

    EXPECT_EQ(VersaoDFToDbl(ve200), 2.00);
    EXPECT_EQ(VersaoDFToDbl(ve310), 3.10);
    EXPECT_EQ(VersaoDFToDbl(ve400), 4.00);
    EXPECT_EQ(VersaoDFToDbl(static_cast<TpcnVersaoDF>(9)), 0.0);

    struct Case {
        double d;
        TpcnVersaoDF v;
    };
    // Sits on and beside the limits: 2.999 and 3.00 fall on different sides of the first,
    // 3.0999999 and 3.10 of the second, 3.99 and 4.00 of the third. 1.10 and 5.00 show that the
    // outer ranges are open.
    const Case cases[] = {
        {4.00, ve400}, {3.10, ve310}, {3.05, ve300}, {3.00, ve300}, {2.999, ve200},
        {2.00, ve200}, {1.10, ve200}, {5.00, ve400}, {3.0999999, ve300}, {3.99, ve310},
    };
    for (const Case &c : cases) {
        // Reset on each pass, or a true left by the previous case would hide a call that does not
        // set it.
        ok = false;
        EXPECT_EQ(DblToVersaoDF(ok, c.d), c.v) << c.d;
        EXPECT_TRUE(ok);
    }
    // The round trip for 3.10, which has no exact double; it holds because both functions use the
    // same nearest value.
    EXPECT_EQ(DblToVersaoDF(ok, VersaoDFToDbl(ve310)), ve310);
}

TEST(CodesNfeLayout, IntermediaryAndScale)
{
    bool ok = true;
    // "2" is the ordinal of iiOperacaoComIntermediador but not its code, so this would catch a
    // reader that casts numbers.
    EXPECT_EQ(StrToIndIntermed(ok, QStringLiteral("2")), iiSemOperacao);
    EXPECT_FALSE(ok);
    ok = false;
    // Lower case is accepted for the scale indicator, as it is for service names.
    EXPECT_EQ(StrToIndEscala(ok, QStringLiteral("s")), ieRelevante);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToIndEscala(ok, QString()), ieNenhum);
    EXPECT_TRUE(ok);
    // Unknown input yields a usable-looking value, ieRelevante; only ok tells it from a real "S".
    EXPECT_EQ(StrToIndEscala(ok, QStringLiteral("X")), ieRelevante);
    EXPECT_FALSE(ok);
}

TEST(CodesNfeLayout, FreightTexts)
{
    struct Case {
        TpcnModalidadeFrete m;
        const char *older, *v400;
    };
    // Lists the six modalities with both wordings, including the four whose text is the same in
    // either column, so a slip in one column is noticed.
    const Case cases[] = {
        {mfContaEmitente, "0 - EMITENTE", "0 - REMETENTE"},
        {mfContaDestinatario, "1 - DEST/REM", "1 - DESTINATARIO"},
        {mfContaTerceiros, "2 - TERCEIROS", "2 - TERCEIROS"},
        {mfProprioRemetente, "3 - PROP/REMT", "3 - PROP/REMT"},
        {mfProprioDestinatario, "4 - PROP/DEST", "4 - PROP/DEST"},
        {mfSemFrete, "9 - SEM FRETE", "9 - SEM FRETE"},
    };
    for (const Case &c : cases) {
        // The three older versions must share one wording; the version is streamed so that a
        // failure shows which one strayed.
        for (TpcnVersaoDF v : {ve200, ve300, ve310})
            EXPECT_EQ(modFreteToDesStr(c.m, v), QString::fromLatin1(c.older)) << c.m << " " << v;
        EXPECT_EQ(modFreteToDesStr(c.m, ve400), QString::fromLatin1(c.v400)) << c.m;
    }
    EXPECT_EQ(modFreteToDesStr(static_cast<TpcnModalidadeFrete>(7), ve400), QString());
    // A valid modality with an unknown version, the reverse of the check above: here the version
    // switch, not the row lookup, gives the empty result.
    EXPECT_EQ(modFreteToDesStr(mfSemFrete, static_cast<TpcnVersaoDF>(7)), QString());
}

TEST(CodesProductDetail, HeaderExample)
{
    EXPECT_EQ(condVeicToStr(cvAcabado), QStringLiteral("1"));
    EXPECT_EQ(VeiculosCondicaoStr(cvAcabado), QStringLiteral("1-ACABADO"));
    EXPECT_EQ(VeiculosCorDENATRANStr(QStringLiteral("02")), QStringLiteral("02-AZUL"));
}

TEST(CodesProductDetail, VehicleAndWeaponTexts)
{
    EXPECT_EQ(VeiculosRestricaoStr(0), QStringLiteral("0-NÃO HÁ"));
    EXPECT_EQ(VeiculosRestricaoStr(9), QStringLiteral("9-OUTRAS"));
    // A number without a text is put straight before the phrase, with no dash, unlike the defined
    // entries.
    EXPECT_EQ(VeiculosRestricaoStr(7), QStringLiteral("7NÃO DEFINIDO"));

    // The colour is matched with or without its leading zero, and the text shows two digits either
    // way.
    EXPECT_EQ(VeiculosCorDENATRANStr(QStringLiteral("2")), QStringLiteral("02-AZUL"));
    EXPECT_EQ(VeiculosCorDENATRANStr(QStringLiteral("16")), QStringLiteral("16-FANTASIA"));
    EXPECT_EQ(VeiculosCorDENATRANStr(QStringLiteral("17")), QStringLiteral("17NÃO DEFINIDA"));
    // Input that is not a number is repeated in the result instead of being rejected.
    EXPECT_EQ(VeiculosCorDENATRANStr(QStringLiteral("azul")), QStringLiteral("azulNÃO DEFINIDA"));

    EXPECT_EQ(VeiculosCondicaoStr(cvSemiAcabado), QStringLiteral("3-SEMI-ACABADO"));
    // An unknown condition gives an empty string, not the "NÃO DEFINIDO" wording used for
    // restrictions.
    EXPECT_EQ(VeiculosCondicaoStr(static_cast<TpcnCondicaoVeiculo>(5)), QString());

    EXPECT_EQ(VeiculosVinStr(QStringLiteral("R")), QStringLiteral("R-REMARCADO"));
    EXPECT_EQ(VeiculosVinStr(QStringLiteral("N")), QStringLiteral("N-NORMAL"));
    // Letter case counts here, unlike in the code readers, and the unmatched input is not repeated
    // in the text.
    EXPECT_EQ(VeiculosVinStr(QStringLiteral("n")), QStringLiteral("NÃO DEFINIDA"));

    EXPECT_EQ(VeiculosEspecieStr(5), QStringLiteral("05-TRAÇÃO"));
    // Known species are padded to two digits, as in "05-TRAÇÃO", but an unknown number is shown as
    // given.
    EXPECT_EQ(VeiculosEspecieStr(8), QStringLiteral("8NÃO DEFINIDA"));

    EXPECT_EQ(VeiculosTipoStr(6), QStringLiteral("06-AUTOMÓVEL"));
    EXPECT_EQ(VeiculosTipoStr(26), QStringLiteral("26-MOTOR-CASA"));
    EXPECT_EQ(VeiculosTipoStr(0), QStringLiteral("0NÃO DEFINIDO"));
    // Negative numbers take the same path as other unknown types and keep their sign.
    EXPECT_EQ(VeiculosTipoStr(-3), QStringLiteral("-3NÃO DEFINIDO"));

    EXPECT_EQ(VeiculosCombustivelStr(QStringLiteral("10")), QStringLiteral("10-DIESEL / GNC"));
    EXPECT_EQ(VeiculosCombustivelStr(QStringLiteral("18")), QStringLiteral("18-GASOLINA/ELÉTRICO"));
    EXPECT_EQ(VeiculosCombustivelStr(QStringLiteral("x")), QStringLiteral("xNÃO DEFINIDO"));

    EXPECT_EQ(VeiculosTipoOperStr(toFaturamentoDireto), QStringLiteral("2-FAT. DIRETO CONS. FINAL"));
    // toOutros has the code "0", so its text starts with 0 even though it is the catch-all entry.
    EXPECT_EQ(VeiculosTipoOperStr(toOutros), QStringLiteral("0-OUTROS"));
    EXPECT_EQ(ArmaTipoStr(taUsoPermitido), QStringLiteral("0-USO PERMITIDO"));
    EXPECT_EQ(ArmaTipoStr(taUsoRestrito), QStringLiteral("1-USO RESTRITO"));
}
