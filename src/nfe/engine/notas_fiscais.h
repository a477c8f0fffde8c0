// TNotasFiscais: the document list of the NF-e component (its
// NotasFiscais), an owning list of NotaFiscal. It generates, signs and
// validates all its documents at once, and loads documents from XML files
// and texts: bare NFe documents, authorised ones (nfeProc, or procNFe as the
// authority's portal delivers them) and several of them back to back.
//
//   TNotasFiscais &notas = *fisNFe.NotasFiscais();
//   notas.Clear();
//   notas.LoadFromFile("/compras/35240311222333000181550010000008741202403158.xml");
//   notas.Items(0).NFe().Emit.xNome;
//   notas.Items(0).NomeArq();          // the file it came from
//
//   NotaFiscal &nf = notas.Add();      // a new document with the presets
//   notas.Assinar();                   // each in order; the first failure stops
//   notas.Validar();
#pragma once

#include "nfe/engine/nota_fiscal.h"

#include <QString>

#include <memory>
#include <vector>

class TComponent;
class TFisNFe;
class TConfiguracoesNFe;

class TNotasFiscais {
public:
    // The owner must be the NF-e component, else EFisNFeException
    // "AOwner deve ser do tipo TFisNFe".
    explicit TNotasFiscais(TComponent *AOwner);
    ~TNotasFiscais();
    TNotasFiscais(const TNotasFiscais &) = delete;
    TNotasFiscais &operator=(const TNotasFiscais &) = delete;

    TFisNFe &FisNFe() const { return *FFisNFe; }
    TConfiguracoesNFe &Configuracoes() const { return *FConfiguracoes; }

    int Count() const { return int(FItems.size()); }
    // Index from 0; std::out_of_range "List index out of bounds (n)" outside the list.
    NotaFiscal &Items(int Index) const;
    NotaFiscal &operator[](int Index) const { return Items(Index); }
    // Frees every document.
    void Clear();

    // Appends a new document with the presets and returns it.
    NotaFiscal &Add();

    // GerarXML, Assinar, Validar on every document in list order; the first
    // failure propagates.
    void GerarNFe();
    void Assinar();
    void Validar();
    // Prints every document through the linked receipt component.
    void Imprimir();

    // Appends every document of the file; true when the list is not empty
    // afterwards. The documents added get NomeArq = the file's path.
    bool LoadFromFile(const QString &CaminhoArquivo, bool AGerarNFe = false);
    // Appends every document of the text, each generated again with
    // AGerarNFe; true when the list is not empty afterwards.
    bool LoadFromString(const QString &AXMLString, bool AGerarNFe = false);

private:
    TFisNFe *FFisNFe = nullptr;
    TConfiguracoesNFe *FConfiguracoes = nullptr;
    std::vector<std::unique_ptr<NotaFiscal>> FItems;
};
