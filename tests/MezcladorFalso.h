// A mixer for tests. It makes no sound: time comes from a manual millisecond
// clock, and it keeps a record of what the game asked it to do.
//
//   TRelojManual reloj;
//   TMezcladorFalso mezcla(reloj);
//   TVRXSonido sonido(true, 200, 100, true, aleatorio, mezcla.Prestar());
//
// The fake outlives the sound manager (Prestar hands out a forwarding front),
// so a test can look at it after the manager has been destroyed.
//
// Files: a load succeeds when the file exists, unless its path ends in a
// suffix given to NoDecodifica. Effects last 1000 ms and tracks 60000 ms per
// play, unless FijarDuracion says otherwise for a path suffix. As with the SDL
// mixer, a paused track counts as playing and its time stands still, and a
// track or effect asked to play 0 times plays once.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Reloj.h"
#include "sound/Mezclador.h"

class TMezcladorFalso final : public IMezclador {
public:
  // One effect started on a channel.
  struct TEfecto {
    int canal;
    std::string ruta;
    int veces;  // times it plays; -1 until stopped
    uint32_t instante;
  };
  // One track started.
  struct TArranque {
    std::string ruta;
    int vueltas;
    int fundidoMs;
    uint32_t instante;
  };

  explicit TMezcladorFalso(IReloj& reloj) : FReloj(reloj) {}

  // A front for the sound manager to own; it forwards every call here.
  std::unique_ptr<IMezclador> Prestar() { return std::make_unique<TPrestado>(*this); }

  // --- Set-up
  bool abreDispositivo = true;  // false: Abrir fails, as without a sound card
  void NoDecodifica(std::string sufijo) { FRotos.push_back(std::move(sufijo)); }
  void FijarDuracion(std::string sufijo, uint32_t ms) { FDuraciones.emplace_back(std::move(sufijo), ms); }

  // --- Record
  std::vector<TEfecto> efectos;
  std::vector<TArranque> arranques;
  int aperturas = 0;
  int cierres = 0;
  int llamadas = 0;            // every call but Abrir
  int esperasPorFundido = 0;   // starts or frees that the SDL mixer would block on
  int liberacionesErroneas = 0;  // frees of something not loaded or already freed
  int usosIndebidos = 0;       // play/volume calls with a freed or foreign object, or with the device closed
  bool abierto = false;
  int canales = 0;
  int volumenMusica = 128;

  // --- Questions about now
  // Path of the track playing now (a paused one included); "" when none.
  std::string MusicaSonando() {
    Refrescar();
    return FSonando ? FSonando->ruta : "";
  }
  bool MusicaPausada() {
    Refrescar();
    return FSonando && FPausada;
  }
  bool MusicaFundiendose() {
    Refrescar();
    return FSonando && FFundiendo;
  }
  // Path of the effect playing on a channel now; "" when it is silent.
  std::string EfectoEnCanal(int canal) {
    Refrescar();
    if (canal < 0 || canal >= static_cast<int>(FCanales.size()) || !FCanales[canal].trozo) return "";
    return FCanales[canal].trozo->ruta;
  }
  // Volume of the loaded (not freed) effect from `ruta`; -1 when none.
  int VolumenDe(const std::string& ruta) const {
    for (const Trozo& t : FTrozos)
      if (t.vivo && t.ruta == ruta) return t.volumen;
    return -1;
  }
  int TrozosVivos() const {
    return static_cast<int>(std::count_if(FTrozos.begin(), FTrozos.end(), [](const Trozo& t) { return t.vivo; }));
  }
  int PistasVivas() const {
    return static_cast<int>(std::count_if(FPistas.begin(), FPistas.end(), [](const Pista& p) { return p.viva; }));
  }
  // Every path a load was attempted with, in order.
  const std::vector<std::string>& Cargas() const { return FCargas; }

  // --- IMezclador
  bool Abrir() override {
    if (!abreDispositivo) return false;
    ++aperturas;
    abierto = true;
    return true;
  }
  void Cerrar() override {
    ++llamadas;
    if (abierto) ++cierres;
    abierto = false;
  }
  int ReservarCanales(int n) override {
    ++llamadas;
    Refrescar();
    canales = std::max(0, n);
    FCanales.resize(canales);
    return canales;
  }
  TTrozoMezcla* CargarTrozo(const std::string& ruta) override {
    ++llamadas;
    FCargas.push_back(ruta);
    if (!abierto) ++usosIndebidos;
    if (!Decodifica(ruta)) return nullptr;
    FTrozos.push_back(Trozo{ruta, Duracion(ruta, 1000), 128, true});
    return reinterpret_cast<TTrozoMezcla*>(&FTrozos.back());
  }
  void LiberarTrozo(TTrozoMezcla* trozo) override {
    ++llamadas;
    Refrescar();
    Trozo* t = Propio(trozo);
    if (!t) {
      ++liberacionesErroneas;
      return;
    }
    for (Canal& c : FCanales)
      if (c.trozo == t) c.trozo = nullptr;
    t->vivo = false;
  }
  int VolumenTrozo(TTrozoMezcla* trozo, int volumen) override {
    ++llamadas;
    Trozo* t = Propio(trozo);
    if (!t) {
      ++usosIndebidos;
      return -1;
    }
    const int antes = t->volumen;
    if (volumen >= 0) t->volumen = std::min(volumen, 128);
    return antes;
  }
  int ReproducirCanal(int canal, TTrozoMezcla* trozo, int repeticiones, int /*msMaximo*/) override {
    ++llamadas;
    Refrescar();
    Trozo* t = Propio(trozo);
    if (!t || !abierto) {
      ++usosIndebidos;
      return -1;
    }
    if (canal < 0) {
      canal = -1;
      for (size_t i = 0; i < FCanales.size() && canal < 0; ++i)
        if (!FCanales[i].trozo) canal = static_cast<int>(i);
      if (canal < 0) return -1;
    }
    if (canal >= static_cast<int>(FCanales.size())) return -1;
    const int veces = repeticiones < 0 ? -1 : repeticiones + 1;
    FCanales[canal] = Canal{t, Ahora(), veces};
    efectos.push_back(TEfecto{canal, t->ruta, veces, Ahora()});
    return canal;
  }
  void DetenerCanal(int canal) override {
    ++llamadas;
    for (size_t i = 0; i < FCanales.size(); ++i)
      if (canal < 0 || static_cast<int>(i) == canal) FCanales[i].trozo = nullptr;
  }
  bool CanalSonando(int canal) override {
    ++llamadas;
    Refrescar();
    for (size_t i = 0; i < FCanales.size(); ++i)
      if ((canal < 0 || static_cast<int>(i) == canal) && FCanales[i].trozo) return true;
    return false;
  }
  TPistaMezcla* CargarPista(const std::string& ruta) override {
    ++llamadas;
    FCargas.push_back(ruta);
    if (!abierto) ++usosIndebidos;
    if (!Decodifica(ruta)) return nullptr;
    FPistas.push_back(Pista{ruta, Duracion(ruta, 60000), true});
    return reinterpret_cast<TPistaMezcla*>(&FPistas.back());
  }
  void LiberarPista(TPistaMezcla* pista) override {
    ++llamadas;
    Refrescar();
    Pista* p = Propia(pista);
    if (!p) {
      ++liberacionesErroneas;
      return;
    }
    if (FSonando == p) {
      if (FFundiendo) ++esperasPorFundido;
      FSonando = nullptr;
    }
    p->viva = false;
  }
  bool ReproducirPista(TPistaMezcla* pista, int vueltas, int fundidoMs) override {
    ++llamadas;
    Refrescar();
    Pista* p = Propia(pista);
    if (!p || !abierto) {
      ++usosIndebidos;
      return false;
    }
    if (FSonando && FFundiendo) ++esperasPorFundido;
    FSonando = p;
    FInicio = Ahora();
    FVueltas = vueltas == 0 ? 1 : vueltas;
    FFundiendo = false;
    FPausada = false;
    arranques.push_back(TArranque{p->ruta, vueltas, fundidoMs, Ahora()});
    return true;
  }
  void FundirSalidaPista(int ms) override {
    ++llamadas;
    Refrescar();
    if (!FSonando) return;
    if (ms <= 0) {
      FSonando = nullptr;
      return;
    }
    const uint32_t fin = Ahora() + static_cast<uint32_t>(ms);
    if (!FFundiendo || DiferenciaTicks(fin, FFinFundido) < 0) FFinFundido = fin;
    FFundiendo = true;
  }
  void DetenerPista() override {
    ++llamadas;
    FSonando = nullptr;
  }
  int VolumenPista(int volumen) override {
    ++llamadas;
    const int antes = volumenMusica;
    if (volumen >= 0) volumenMusica = std::min(volumen, 128);
    return antes;
  }
  void PausarPista() override {
    ++llamadas;
    Refrescar();
    if (!FSonando || FPausada) return;
    FPausada = true;
    FPausaDesde = Ahora();
  }
  void ReanudarPista() override {
    ++llamadas;
    if (!FSonando || !FPausada) return;
    const uint32_t parada = Ahora() - FPausaDesde;
    FInicio += parada;
    FFinFundido += parada;
    FPausada = false;
  }
  bool PistaSonando() override {
    ++llamadas;
    Refrescar();
    return FSonando != nullptr;
  }

private:
  struct Trozo {
    std::string ruta;
    uint32_t duracion;
    int volumen;
    bool vivo;
  };
  struct Pista {
    std::string ruta;
    uint32_t duracion;
    bool viva;
  };
  struct Canal {
    Trozo* trozo = nullptr;
    uint32_t inicio = 0;
    int veces = 0;
  };

  class TPrestado final : public IMezclador {
  public:
    explicit TPrestado(IMezclador& m) : M(m) {}
    bool Abrir() override { return M.Abrir(); }
    void Cerrar() override { M.Cerrar(); }
    int ReservarCanales(int n) override { return M.ReservarCanales(n); }
    TTrozoMezcla* CargarTrozo(const std::string& r) override { return M.CargarTrozo(r); }
    void LiberarTrozo(TTrozoMezcla* t) override { M.LiberarTrozo(t); }
    int VolumenTrozo(TTrozoMezcla* t, int v) override { return M.VolumenTrozo(t, v); }
    int ReproducirCanal(int c, TTrozoMezcla* t, int r, int ms) override { return M.ReproducirCanal(c, t, r, ms); }
    void DetenerCanal(int c) override { M.DetenerCanal(c); }
    bool CanalSonando(int c) override { return M.CanalSonando(c); }
    TPistaMezcla* CargarPista(const std::string& r) override { return M.CargarPista(r); }
    void LiberarPista(TPistaMezcla* p) override { M.LiberarPista(p); }
    bool ReproducirPista(TPistaMezcla* p, int v, int f) override { return M.ReproducirPista(p, v, f); }
    void FundirSalidaPista(int ms) override { M.FundirSalidaPista(ms); }
    void DetenerPista() override { M.DetenerPista(); }
    int VolumenPista(int v) override { return M.VolumenPista(v); }
    void PausarPista() override { M.PausarPista(); }
    void ReanudarPista() override { M.ReanudarPista(); }
    bool PistaSonando() override { return M.PistaSonando(); }

  private:
    IMezclador& M;
  };

  uint32_t Ahora() { return FReloj.Ahora(); }

  static bool Termina(const std::string& s, const std::string& sufijo) {
    return s.size() >= sufijo.size() && s.compare(s.size() - sufijo.size(), sufijo.size(), sufijo) == 0;
  }
  bool Decodifica(const std::string& ruta) const {
    struct stat st;
    if (stat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    for (const std::string& s : FRotos)
      if (Termina(ruta, s)) return false;
    return true;
  }
  uint32_t Duracion(const std::string& ruta, uint32_t porDefecto) const {
    for (const auto& [sufijo, ms] : FDuraciones)
      if (Termina(ruta, sufijo)) return ms;
    return porDefecto;
  }
  Trozo* Propio(TTrozoMezcla* t) {
    for (Trozo& x : FTrozos)
      if (reinterpret_cast<TTrozoMezcla*>(&x) == t) return x.vivo ? &x : nullptr;
    return nullptr;
  }
  Pista* Propia(TPistaMezcla* p) {
    for (Pista& x : FPistas)
      if (reinterpret_cast<TPistaMezcla*>(&x) == p) return x.viva ? &x : nullptr;
    return nullptr;
  }

  // Lets the clock act: effects and tracks that have run their time end, and
  // so does a finished fade-out.
  void Refrescar() {
    const uint32_t ahora = Ahora();
    for (Canal& c : FCanales)
      if (c.trozo && c.veces > 0 &&
          DiferenciaTicks(ahora, c.inicio) >= static_cast<int64_t>(c.trozo->duracion) * c.veces)
        c.trozo = nullptr;
    if (!FSonando || FPausada) return;
    if (FFundiendo && DiferenciaTicks(ahora, FFinFundido) >= 0)
      FSonando = nullptr;
    else if (FVueltas > 0 && DiferenciaTicks(ahora, FInicio) >= static_cast<int64_t>(FSonando->duracion) * FVueltas)
      FSonando = nullptr;
  }

  IReloj& FReloj;
  std::vector<std::string> FRotos;
  std::vector<std::pair<std::string, uint32_t>> FDuraciones;
  std::vector<std::string> FCargas;
  std::deque<Trozo> FTrozos;  // deques keep addresses: handles stay valid
  std::deque<Pista> FPistas;
  std::vector<Canal> FCanales;
  Pista* FSonando = nullptr;
  uint32_t FInicio = 0;
  int FVueltas = 1;
  bool FFundiendo = false;
  uint32_t FFinFundido = 0;
  bool FPausada = false;
  uint32_t FPausaDesde = 0;
};
