// The NF-e reader's walk over the items of a document: each "<det nItem="
// through its first "</det>", in turn, exactly as cutting each item found out
// of the region and looking for the first again would give them, without
// moving the rest of the region for every item. Internal to the reader.
//
//   TItensRegiao itens(regiao);
//   for (QString item = itens.Proximo(); !item.isEmpty(); item = itens.Proximo())
//       itens.Posicao();   // where the item lies in regiao, -1 when it is no part of it
#pragma once

#include <QString>

#include <utility>

namespace pcnNFeR {

class TItensRegiao {
public:
    explicit TItensRegiao(QString regiao) : FRegiao(std::move(regiao)), FFim(FRegiao.size()) {}
    // The region of texto from inicio up to fim, not copied.
    TItensRegiao(QString texto, qsizetype inicio, qsizetype fim)
        : FRegiao(std::move(texto)), FInicio(inicio), FDesde(inicio), FFim(fim)
    {
    }

    // The next item, or empty when there is none (no start tag, or the first
    // end tag stands before the first start tag).
    QString Proximo()
    {
        FPosicao = -1;
        // The region left is FAntes followed by FRegiao from FDesde. While
        // FAntes holds no '<', no tag can begin in it or across its end, so
        // both searches run on FRegiao alone.
        if (FAntes.contains(u'<')) {
            FAntes += QStringView(FRegiao).mid(FDesde, FFim - FDesde);
            FRegiao = std::move(FAntes);
            FInicio = FDesde = 0;
            FFim = FRegiao.size();
            FAntes = QString();
            FOriginal = false;
        }
        const QStringView regiao = QStringView(FRegiao).first(FFim);
        const qsizetype inicio = regiao.indexOf(kInicio, FDesde);
        if (inicio < 0)
            return QString();
        const qsizetype fim = regiao.indexOf(kFim, FDesde);
        if (fim < inicio)
            return QString();
        const qsizetype tamanho = fim + kFim.size() - inicio;
        FAntes += regiao.mid(FDesde, inicio - FDesde);
        FDesde = inicio + tamanho;
        if (FOriginal)
            FPosicao = inicio - FInicio;
        return FRegiao.mid(inicio, tamanho);
    }

    // The position (from 0) of the last item in the region given, while it
    // is the very part of it that lies there; else -1.
    qsizetype Posicao() const { return FPosicao; }

private:
    static constexpr QStringView kInicio = u"<det nItem=";
    static constexpr QStringView kFim = u"</det>";

    QString FRegiao;       // the region left lies in it up to FFim
    qsizetype FInicio = 0; // where the region given begins in it
    qsizetype FDesde = 0;
    qsizetype FFim = 0;
    QString FAntes;
    bool FOriginal = true;  // FRegiao is still the region given
    qsizetype FPosicao = -1;
};

} // namespace pcnNFeR
