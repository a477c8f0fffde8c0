// The error of the NF-e text layout reader: a field that cannot be converted
// ("Erro ao ler o campo vNF. Conteúdo inválido = 1x"), and, raised by LerTxt
// for any failure inside a file, the same reason with the file, the line and
// the record where it happened.
//
//   try { leitor.LerTxt(); }
//   catch (const ENFeRTXTException &e) { log(e.Arquivo(), e.Linha(), e.Motivo()); }
#pragma once

#include <QString>

#include <stdexcept>

class ENFeRTXTException : public std::runtime_error {
public:
    // A failure with no place yet: the message is the reason.
    explicit ENFeRTXTException(const QString &motivo);
    // A failure at line `linha` (from 1) of the file, in record `registro`.
    ENFeRTXTException(const QString &arquivo, int linha, const QString &registro, const QString &motivo);

    QString Message() const { return QString::fromUtf8(what()); }
    QString Arquivo() const { return fArquivo; }
    int Linha() const { return fLinha; }     // 0 when not known
    QString Registro() const { return fRegistro; }
    QString Motivo() const { return fMotivo; }

private:
    QString fArquivo;
    int fLinha = 0;
    QString fRegistro;
    QString fMotivo;
};
