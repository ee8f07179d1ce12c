#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the windows, drawn in code so the program carries no
// image files.
namespace desktop::imagens {

// State images of the generation status list: 0 "Dados incorretos no
// arquivo", 1 "Gerado com Sucesso", 2 "Sendo Preenchido",
// 3 "Nenhuma Informação Encontrada".
QIcon estado(int indice);

QPixmap banner(int altura);     // the main window's top band
QIcon sair();                   // exit button glyph
QIcon gerar();                  // "GERAR SIOPE" glyph
QIcon pasta();                  // folder button
QIcon lupa();                   // search button

} // namespace desktop::imagens
