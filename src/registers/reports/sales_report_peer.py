#!/usr/bin/env python3
# The sales report benchmark's yardstick: reportlab writing the text of the
# same pages, each font embedded as a TrueType subset, from the lines the
# benchmark lists (one a line, tab-separated):
#   P  width  height                       a new page, in points
#   T  font-file  size  x  y  text         a line of text, its baseline at x, y
#                                          (points from the page's bottom-left)
# Prints the seconds spent writing the PDF (reading the list left out), on
# the clock and of the processor.
#   python3 sales_report_peer.py linhas.txt saida.pdf
import sys
import time

from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas


def ler(arquivo):
    paginas = []
    with open(arquivo, encoding="utf-8") as f:
        for linha in f:
            campos = linha.rstrip("\n").split("\t")
            if campos[0] == "P":
                paginas.append(((float(campos[1]), float(campos[2])), []))
            elif campos[0] == "T":
                paginas[-1][1].append((campos[1], float(campos[2]), float(campos[3]), float(campos[4]), campos[5]))
    return paginas


def escrever(paginas, saida):
    fontes = {}
    c = canvas.Canvas(saida)
    for tamanho, linhas in paginas:
        c.setPageSize(tamanho)
        for arquivo, pontos, x, y, texto in linhas:
            nome = fontes.get(arquivo)
            if nome is None:
                nome = fontes[arquivo] = "F%d" % len(fontes)
                pdfmetrics.registerFont(TTFont(nome, arquivo))
            c.setFont(nome, pontos)
            c.drawString(x, y, texto)
        c.showPage()
    c.save()


def main():
    paginas = ler(sys.argv[1])
    inicio, processador = time.perf_counter(), time.process_time()
    escrever(paginas, sys.argv[2])
    print("%.6f %.6f" % (time.perf_counter() - inicio, time.process_time() - processador))


if __name__ == "__main__":
    main()
