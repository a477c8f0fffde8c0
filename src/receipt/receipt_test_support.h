// Test support of the receipt library: documents with their access key,
// the public sample documents, and reading a receipt data set's fields.
//
//   TNFe nfe;
//   ReceiptTest::Documento(nfe, 65);             // an NFC-e with Id and key
//   ReceiptTest::LerAmostra(nfe, u"sped-nfe__nfce_com_qrcode.xml"_s);
//   ReceiptTest::Campo(fr, drDestinatario, "Consumidor");
#pragma once

#include "fiscal/validation/access_key.h"
#include "fiscal/codes/codes_document.h"
#include "testing/qstring_printer.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/nfe_reader.h"
#include "receipt/datasets/fis_nfe_fr_class.h"
#include "testing/test_paths.h"

#include <gtest/gtest.h>

namespace ReceiptTest {

// The Id the writer would give the document.
inline void DarChave(TNFe &nfe)
{
    const TIde &ide = nfe.Ide;
    nfe.infNFe.ID = QStringLiteral("NFe") +
                    FisDFeUtil::GerarChaveAcesso(ide.cUF, ide.dEmi, nfe.Emit.CNPJCPF, ide.serie, ide.nNF,
                                                 pcnConversao::TpEmisToStr(ide.tpEmis).toInt(), ide.cNF,
                                                 ide.modelo);
}

// The fixture document of the model (one item), with the Id the writer
// would give it.
inline void Documento(TNFe &nfe, int modelo, int itens = 1)
{
    NFeFixtures::Base(nfe, modelo);
    for (int i = 0; i < itens; ++i) {
        TDetCollectionItem &item = NFeFixtures::NovoItem(nfe, 1, 10);
        modelo == 65 ? NFeFixtures::ImpostosSimples(item) : NFeFixtures::ImpostosNormal(item);
    }
    NFeFixtures::Fechar(nfe);
    DarChave(nfe);
}

inline void LerAmostra(TNFe &nfe, const QString &nome)
{
    pcnNFeR::TNFeR r(nfe);
    ASSERT_TRUE(r.Leitor.CarregarArquivo((vnftest::SharedDir() + "/samples/nfe/") + nome)) << Q(nome);
    ASSERT_TRUE(r.LerXml());
}

inline TField &Campo(const TFisNFeFRClass &fr, TDataSetReciboId id, const char *campo)
{
    TClientDataSet &ds = fr.DataSet(id);
    if (ds.RecNo() == 0)
        ds.First();
    return ds.FieldByName(QString::fromLatin1(campo));
}

// The message of the exception the call raises; empty when none.
template <class E = std::exception, class F>
QString ErroDe(F &&f)
{
    try {
        f();
    } catch (const E &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

inline QString Texto(const TFisNFeFRClass &fr, TDataSetReciboId id, const char *campo)
{
    return Campo(fr, id, campo).AsString();
}

} // namespace ReceiptTest
