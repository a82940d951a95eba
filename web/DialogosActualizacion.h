// What the player sees of the updates: the questions, the wait screen with
// its progress note, the reports of stages that could not be installed, and
// the catalogue scanned again afterwards. The main window provides the game
// side through IJuegoActualizacion; TDialogosActualizacion connects the
// updater's events to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "web/VRXActualizacion.h"

class IJuegoActualizacion {
public:
  virtual ~IJuegoActualizacion() = default;
  // A language message (display form, "|" already a line break).
  virtual std::string Msg(std::string_view clave) const = 0;
  // A message window; the number (1..3) of the button chosen, 0 when closed.
  virtual int Preguntar(const std::string& texto, const std::string& b1, const std::string& b2,
                        const std::string& b3) = 0;
  // The wait screen is shown from the first download until Terminar.
  virtual void EmpezarEspera() = 0;
  virtual void TerminarEspera() = 0;
  // The wait note (opened, or its text changed) and its closing.
  virtual void MostrarNota(const std::string& texto) = 0;
  virtual void CerrarNota() = 0;
  virtual void RecargarCatalogo() = 0;
  // Opens a web address outside the game (http and https only).
  virtual bool AbrirDireccion(const std::string& direccion) = 0;
};

class TDialogosActualizacion {
public:
  TDialogosActualizacion(TVRXActualizacion& actualizacion, IJuegoActualizacion& juego);

  void AlHaberActualizaciones(TVRXActualizacion::TLista& lista);
  int AlEmpezarPrograma(const TVRXInfoActualizacion& entrada);
  void AlAbrirPrograma(const TVRXInfoActualizacion& entrada, const std::string& direccion);
  int AlEmpezarFase(const TVRXInfoActualizacion& entrada, int numero, bool preguntar, int total);
  void AlProgresarFase(const TVRXInfoActualizacion& entrada, uint64_t recibidos, int64_t total);
  void AlTerminarFase(const TVRXInfoActualizacion& entrada, int numero, int total, TResultadoFase resultado,
                      const std::string& detalle);

  // "1.5 MB / 3.2 MB", "512 KB"; the second part only with a known size.
  static std::string TextoBytes(uint64_t recibidos, int64_t total);
  // "0.22A" from 22 and "A".
  static std::string TextoVersion(int version, const std::string& edicion);
  // Stages are being downloaded (the wait screen stays up).
  bool Actualizando() const { return FEsperando; }

private:
  TVRXActualizacion& FActualizacion;
  IJuegoActualizacion& FJuego;
  std::string FNotaFase;      // the note of the stage being fetched, without its progress
  uint64_t FUltimoMostrado = 0;
  bool FEsperando = false;
};
