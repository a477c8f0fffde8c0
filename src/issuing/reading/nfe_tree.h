// The document tree of an NF-e, for reading only: one top-level node per
// document (its infNFe Id), group nodes named after the layout's groups and
// leaf lines of a label followed by the value in the workstation's form
// (numbers in the general form, dates in the short date form, codes as the
// layout writes them). Repeated groups carry their 1-based position in three
// digits ("Produto001", "Lacre001002").
//
//   TArvoreNFe arvore;
//   arvore.Monta(nfe, *trvwNFeIni);       // adds one top-level node
//
// A reader that fills tables from the same document gets the stages of the
// tree as they are reached (TArvoreNFeEtapas).
#pragma once

class QTreeWidget;
class TNFe;
struct TDetCollectionItem;

// The points of the tree at which a reader takes values.
class TArvoreNFeEtapas {
public:
    virtual ~TArvoreNFeEtapas() = default;
    virtual void AposProtocolo(const TNFe &) {}
    virtual void AposIdentificacao(const TNFe &) {}
    virtual void AposEnderecoEmitente(const TNFe &) {}
    virtual void AposItem(const TDetCollectionItem &) {}
    virtual void AposTotais(const TNFe &) {}
    // After the carrier, retained tax and vehicle lines; before the trailers.
    virtual void AposTransporte(const TNFe &) {}
};

class TArvoreNFe {
public:
    // The NFC-e import window's tree leaves out the "CEST=" line.
    bool MostraCEST = true;
    // The purchase import's tree writes the issuer's "UF" and the volumes'
    // "pesoB" without "="; the NFC-e import's writes every label with it.
    bool IgualEmTodos = false;
    // Stages of the tree, not owned; may be null.
    TArvoreNFeEtapas *Etapas = nullptr;

    // Adds the document's node as the last top-level node of the tree.
    void Monta(const TNFe &nfe, QTreeWidget &arvore) const;
};
