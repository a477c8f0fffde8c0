// TFisNFeFRClass: the eighteen named data sets through which the report
// templates see a document, and their fillers. CarregaDadosNFe copies the
// document NFe into all of them; every filler recreates its data set empty
// first, so nothing of an earlier document stays. The options the fillers
// read come from the receipt component that owns the object.
//
//   TFisNFeDANFEClass danfe(nullptr);
//   TFisNFeFRClass fr(&danfe);
//   fr.SetNFe(&nfe);
//   fr.CarregaDadosNFe();
//   fr.DataSet(drDestinatario).FieldByName("Consumidor").AsString();
//   TFisNFeFRClass::CollateBr(u"São José d'Oeste"_s);     // "SAO JOSE D'OESTE"
#pragma once

#include "platform/dataset/client_data_set.h"
#include "receipt/datasets/receipt_fields.h"

#include <QString>

#include <array>
#include <memory>

class TFisDFeDANFeReport;
class TFisNFeDANFEClass;
class TNFe;
struct TLocalNFe;

class TFisNFeFRClass {
public:
    // Raises EFisNFeException "AOwner deve ser do tipo TFisDFeDANFeReport"
    // without an owner.
    explicit TFisNFeFRClass(TFisDFeDANFeReport *AOwner);
    ~TFisNFeFRClass();
    TFisNFeFRClass(const TFisNFeFRClass &) = delete;
    TFisNFeFRClass &operator=(const TFisNFeFRClass &) = delete;

    TFisDFeDANFeReport *DANFEClassOwner() const { return FDANFEClassOwner; }
    // The document being filled; not owned.
    TNFe *NFe() const { return FNFe; }
    void SetNFe(TNFe *ANFe) { FNFe = ANFe; }

    TClientDataSet &DataSet(TDataSetReciboId id) const { return *FDataSets[size_t(id)]; }
    // By the name the templates use; nullptr for an unknown name.
    TClientDataSet *DataSetPorNome(const QString &nome) const;

    // Fills every data set from NFe, Parametros first.
    void CarregaDadosNFe();
    void CarregaParametros();

    // Municipality names in upper case without accents; the length is kept.
    static QString CollateBr(const QString &Str);

private:
    TFisNFeDANFEClass *Classe() const;
    // Recreated empty from its field table.
    TClientDataSet &Recria(TDataSetReciboId id);

    void CarregaIdentificacao();
    void CarregaEmitente();
    void CarregaDestinatario();
    void CarregaLocal(TDataSetReciboId id, const TLocalNFe &local);
    void CarregaTransportador();
    void CarregaVeiculo();
    void CarregaVolumes();
    void CarregaDadosProdutos();
    void CarregaCalculoImposto();
    void CarregaDuplicatas();
    void CarregaISSQN();
    void CarregaFatura();
    void CarregaPagamento();
    void CarregaInformacoesAdicionais();

    TFisDFeDANFeReport *FDANFEClassOwner;
    TNFe *FNFe = nullptr;
    std::array<std::unique_ptr<TClientDataSet>, drCount> FDataSets;
};
