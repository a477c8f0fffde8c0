#include "sped/common/sped_geracao.h"

namespace SpedGeracao {

void TArquivoBlocos::Inicia(const QString &nomeFinal)
{
    fArquivo.Inicia(nomeFinal);
    fTXT.SetNomeArquivo(fArquivo.Temporario());
    // The temporary starts empty and stays the locked one: a file removed
    // and made anew here would be another run's to clean up.
    fTXT.Conteudo().clear();
    for (FisSped::TFisSPED *bloco : fBlocos) {
        bloco->SetNomeArquivo(fTXT.NomeArquivo());
        bloco->SetLinhasBuffer(fTXT.LinhasBuffer());
        bloco->SetGravado(false);
        bloco->Conteudo().clear();
    }
}

void TArquivoBlocos::Termina()
{
    for (FisSped::TFisSPED *bloco : fBlocos)
        bloco->SetGravado(false);
    fTXT.Conteudo().clear();
    fArquivo.Descarta();
}

void Grava(FisSped::TFisSPED &bloco, bool gravado)
{
    bloco.WriteBuffer();
    bloco.Conteudo().clear();
    bloco.SetGravado(gravado);
}

void Linha(SpedBloco9::TRegistro9900List &linhas, QStringView code, int count)
{
    if (count <= 0)
        return;
    SpedBloco9::TRegistro9900 *row = linhas.New();
    row->REG_BLC = code.toString();
    row->QTD_REG_BLC = count;
}

void LinhasFinais(SpedBloco9::TRegistro9900List &linhas)
{
    Linha(linhas, u"9900", linhas.Count() + 1 + 2);
    Linha(linhas, u"9990", 1);
    Linha(linhas, u"9999", 1);
}

} // namespace SpedGeracao
