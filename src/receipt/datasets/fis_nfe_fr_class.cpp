/*
 * Creates the receipt's data sets from a static field table and controls how they are refilled.
 * The constructor builds each data set with a source that refers to it, plus the report whose
 * print event comes back to this object. CarregaDadosNFe then runs the fillers in a fixed order,
 * and they obtain their emptied data set through Recria. The document is borrowed and must be set
 * before loading.
 */
#include "receipt/datasets/fis_nfe_fr_class.h"

#include "nfe/engine/nfe_exception.h"
#include "nfe/model/nfe.h"
#include "platform/report/report.h"
#include "receipt/print/client_data_set_source.h"
#include "receipt/text/fis_nfe_danfe_class.h"

TFisNFeFRClass::TFisNFeFRClass(TFisDFeDANFeReport *AOwner) : FDANFEClassOwner(AOwner)
{
    if (!AOwner)
        throw EFisNFeException(QStringLiteral("AOwner deve ser do tipo TFisDFeDANFeReport"));
    for (const TDataSetRecibo &d : kDataSetsRecibo) {
        auto ds = std::make_unique<TClientDataSet>(QString::fromUtf16(d.Nome));
        for (const TCampoRecibo &c : d.Campos)
            ds->FieldDefs().Add(QString::fromUtf16(c.Nome), c.Tipo, c.Tamanho);
        // A data set without listed fields is not created at this point.
        if (!d.Campos.empty())
            ds->CreateDataSet();
        // The source refers to the object behind ds. Moving the unique_ptr on the next line does
        // not move that object, so the reference stays valid.
        FFontes[size_t(d.Id)] = std::make_unique<TClientDataSetSource>(*ds);
        FDataSets[size_t(d.Id)] = std::move(ds);
    }
    FReport = std::make_unique<Report::TReport>();
    // The handler captures this, which holds because the class cannot be copied.
    FReport->OnBeforePrint = [this](Report::TReportComponent &Sender) { frxReportBeforePrint(Sender); };
}

TFisNFeFRClass::~TFisNFeFRClass() = default;

TClientDataSet *TFisNFeFRClass::DataSetPorNome(const QString &nome) const
{
    for (const auto &ds : FDataSets)
        if (ds->Name().compare(nome, Qt::CaseInsensitive) == 0)
            return ds.get();
    return nullptr;
}

TFisNFeDANFEClass *TFisNFeFRClass::Classe() const
{
    return dynamic_cast<TFisNFeDANFEClass *>(FDANFEClassOwner);
}

TClientDataSet &TFisNFeFRClass::Recria(TDataSetReciboId id)
{
    TClientDataSet &ds = DataSet(id);
    // Closing and creating again drops the old rows but keeps the field definitions added by the
    // constructor.
    ds.Close();
    ds.CreateDataSet();
    return ds;
}

void TFisNFeFRClass::CarregaDadosNFe()
{
    if (!FNFe)
        throw EFisNFeException(QStringLiteral("TFisNFeFRClass: nenhum documento para carregar"));
    CarregaParametros();
    // Must stay ahead of CarregaDestinatario, which reads the model from this row.
    CarregaIdentificacao();
    CarregaEmitente();
    CarregaDestinatario();
    CarregaDadosProdutos();
    CarregaCalculoImposto();
    CarregaTransportador();
    CarregaVeiculo();
    CarregaVolumes();
    CarregaDuplicatas();
    CarregaISSQN();
    CarregaLocal(drLocalRetirada, FNFe->Retirada);
    CarregaLocal(drLocalEntrega, FNFe->Entrega);
    CarregaFatura();
    CarregaPagamento();
    CarregaInformacoesAdicionais();
}

QString TFisNFeFRClass::CollateBr(const QString &Str)
{
    QString out(Str.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Str.size(); ++i) {
        const char16_t c = Str[i].unicode();
        // Characters no rule covers become a blank, which keeps the length: "Mogi-Guaçu/SP" gives
        // "MOGI-GUACU SP".
        char16_t r = u' ';
        if (c == u' ' || c == u'\'' || c == u'-' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            r = c;
        else if (c >= u'a' && c <= u'z')
            r = c - u'a' + u'A';
        else if (c == 0xDD || c == 0xFD || c == 0xFF)
            r = u'Y';
        else if ((c >= 0xC0 && c <= 0xC5) || (c >= 0xE0 && c <= 0xE5))
            r = u'A';
        else if (c == 0xC7 || c == 0xE7)
            r = u'C';
        else if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB))
            r = u'E';
        else if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF))
            r = u'I';
        else if (c == 0xD1 || c == 0xF1)
            r = u'N';
        else if ((c >= 0xD2 && c <= 0xD6) || (c >= 0xF2 && c <= 0xF6))
            r = u'O';
        else if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC))
            r = u'U';
        out[i] = QChar(r);
    }
    return out;
}
