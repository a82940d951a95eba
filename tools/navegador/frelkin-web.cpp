// frelkin-web: the game's browser window. The game starts it with one end of
// a socket as its standard input and output, tells it where to put its window
// and what to show, and hears back what the page does (web/ProtocoloNavegador.h
// lists the messages). The game decides everything that has a rule (when the
// close button works, when the red panel hides, when the window closes); this
// program draws the window, runs the page and keeps it to http and https.
//
// A program of its own rather than a library in the game: the game starts and
// runs without WebKitGTK (this program then fails to start and the game uses
// the desktop's browser); GTK and WebKit never share the game's process, its
// locale, its signals or its X connection; and a page that brings the browser
// down does not bring the game down with it.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "web/ProtocoloNavegador.h"

namespace {

// The window's layout in its own units: 626 (or 706) by 460, the browser at
// 4,4, the loading strip at the bottom left and the close button at the
// bottom right.
constexpr int kAltoNavegador = 424;
constexpr int kAnchoAnimacion = 475, kAltoAnimacion = 24;
constexpr int kAnchoBoton = 140, kAltoBoton = 24;
constexpr int kAnchoPanel = 69, kAltoPanel = 201, kYPanel = 100;
constexpr int kMargen = 4;
constexpr unsigned kMsCuadro = 80;

enum class TEnvio { No, Formulario, Enviado };

struct TEstado {
  int canal = -1;
  navegador::TLectorLineas lector;
  std::string salida;

  // What the game has said.
  int x = 0, y = 0, ancho = 626, alto = 460, anchoNavegador = 618;
  double escala = 1.0;
  unsigned long padre = 0;
  int opacidad = 100;
  std::string rutaAnimacion, rutaPanel;
  std::string textoBoton = "salir";
  bool botonActivo = true;
  bool panelVisible = false;
  int xPanel = 415;

  GtkWidget* ventana = nullptr;
  GtkWidget* fijo = nullptr;
  GtkWidget* capas = nullptr;
  WebKitWebView* vista = nullptr;
  GtkWidget* boton = nullptr;
  GtkWidget* animacion = nullptr;
  GtkWidget* aviso = nullptr;
  GtkWidget* panel = nullptr;
  GdkPixbuf* tira = nullptr;    // the loading strip's pictures, one under the other
  int cuadros = 1, cuadro = 0;
  guint temporizador = 0;
  // The page that posts form data is ours: its loading is not the page's.
  TEnvio enviando = TEnvio::No;
  std::string destinoEnvio;
};

TEstado g;

int Px(double unidades) { return static_cast<int>(std::lround(unidades * g.escala)); }

void EnviarAlJuego(const std::vector<std::string>& campos) {
  g.salida += navegador::Linea(campos) + "\n";
  while (!g.salida.empty()) {
    const ssize_t n = send(g.canal, g.salida.data(), g.salida.size(), MSG_NOSIGNAL);
    if (n > 0) {
      g.salida.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      g.salida.clear();  // the game has gone; its input ending closes this program
      return;
    }
  }
}

int Entero(const std::string& s, int defecto) {
  char* fin = nullptr;
  const long v = std::strtol(s.c_str(), &fin, 10);
  return fin && *fin == '\0' && !s.empty() ? static_cast<int>(v) : defecto;
}

// ---------------------------------------------------------------------------
// The window's parts

void AplicarBoton() {
  if (!g.boton) return;
  gtk_button_set_label(GTK_BUTTON(g.boton), g.textoBoton.c_str());
  gtk_widget_set_sensitive(g.boton, g.botonActivo);
}

void AplicarPanel() {
  if (!g.panel) return;
  gtk_widget_set_margin_start(g.panel, Px(g.xPanel - kMargen));
  gtk_widget_set_visible(g.panel, g.panelVisible);
}

gboolean DibujarAnimacion(GtkWidget* w, cairo_t* cr, gpointer) {
  const int ancho = gtk_widget_get_allocated_width(w), alto = gtk_widget_get_allocated_height(w);
  if (!g.tira) return FALSE;
  const int altoCuadro = gdk_pixbuf_get_height(g.tira) / g.cuadros;
  cairo_save(cr);
  cairo_scale(cr, static_cast<double>(ancho) / gdk_pixbuf_get_width(g.tira), static_cast<double>(alto) / altoCuadro);
  gdk_cairo_set_source_pixbuf(cr, g.tira, 0, -static_cast<double>(g.cuadro) * altoCuadro);
  cairo_rectangle(cr, 0, 0, gdk_pixbuf_get_width(g.tira), altoCuadro);
  cairo_fill(cr);
  cairo_restore(cr);
  return TRUE;
}

gboolean SiguienteCuadro(gpointer) {
  g.cuadro = (g.cuadro + 1) % g.cuadros;
  if (g.animacion) gtk_widget_queue_draw(g.animacion);
  return G_SOURCE_CONTINUE;
}

void Animar(bool activa) {
  if (g.temporizador) {
    g_source_remove(g.temporizador);
    g.temporizador = 0;
  }
  if (activa) {
    g.cuadro = 0;
    if (g.cuadros > 1) g.temporizador = g_timeout_add(kMsCuadro, SiguienteCuadro, nullptr);
  }
  if (g.animacion) gtk_widget_queue_draw(g.animacion);
}

void Avisar(const std::string& texto) {
  if (!g.aviso) return;
  gtk_label_set_text(GTK_LABEL(g.aviso), texto.c_str());
  gtk_widget_set_visible(g.aviso, !texto.empty());
  gtk_widget_set_visible(g.animacion, texto.empty());
}

// ---------------------------------------------------------------------------
// The page

bool SoloDescarga(WebKitResponsePolicyDecision* d) {
  if (!webkit_response_policy_decision_is_mime_type_supported(d)) return true;
  WebKitURIResponse* r = webkit_response_policy_decision_get_response(d);
  SoupMessageHeaders* cabeceras = webkit_uri_response_get_http_headers(r);
  if (!cabeceras) return false;
  const char* disposicion = soup_message_headers_get_one(cabeceras, "Content-Disposition");
  return disposicion && g_ascii_strncasecmp(disposicion, "attachment", 10) == 0;
}

gboolean DecidirPolitica(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType tipo, gpointer) {
  if (tipo == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* d = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!SoloDescarga(d)) return FALSE;
    const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(d));
    webkit_policy_decision_ignore(decision);
    EnviarAlJuego({"descarga", uri ? uri : ""});
    return TRUE;
  }
  auto* d = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* accion = webkit_navigation_policy_decision_get_navigation_action(d);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(accion));
  const std::string direccion = uri ? uri : "";
  const bool interno = tipo == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && navegador::DocumentoInterno(direccion);
  if (navegador::DireccionPermitida(direccion) || interno) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
    EnviarAlJuego({"rechazada", direccion});
  }
  return TRUE;
}

void DescargaEmpezada(WebKitWebContext*, WebKitDownload* descarga, gpointer) {
  const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(descarga));
  webkit_download_cancel(descarga);
  EnviarAlJuego({"descarga", uri ? uri : ""});
}

void CambioCarga(WebKitWebView* vista, WebKitLoadEvent evento, gpointer) {
  if (vista != g.vista) return;
  const char* uri = webkit_web_view_get_uri(vista);
  std::string direccion = uri ? uri : "";
  // Our own page that posts the form loads first, then it sends the form:
  // that second load is the page's first navigation (it starts under the
  // empty document's address).
  if (g.enviando == TEnvio::Formulario) {
    if (evento == WEBKIT_LOAD_FINISHED) g.enviando = TEnvio::Enviado;
    return;
  }
  if (g.enviando == TEnvio::Enviado) {
    if (evento != WEBKIT_LOAD_STARTED) return;
    g.enviando = TEnvio::No;
    if (navegador::DocumentoInterno(direccion) || direccion.empty()) direccion = g.destinoEnvio;
  }
  if (evento == WEBKIT_LOAD_STARTED) EnviarAlJuego({"navegando", direccion});
  else if (evento == WEBKIT_LOAD_FINISHED) EnviarAlJuego({"completo", direccion});
}

gboolean NegarPantallaCompleta(WebKitWebView*, gpointer) { return TRUE; }

GtkWidget* NuevaVentanaPedida(WebKitWebView* vista, WebKitNavigationAction* accion, gpointer);

void ConectarVista(WebKitWebView* vista) {
  g_signal_connect(vista, "decide-policy", G_CALLBACK(DecidirPolitica), nullptr);
  g_signal_connect(vista, "load-changed", G_CALLBACK(CambioCarga), nullptr);
  g_signal_connect(vista, "create", G_CALLBACK(NuevaVentanaPedida), nullptr);
  g_signal_connect(vista, "enter-fullscreen", G_CALLBACK(NegarPantallaCompleta), nullptr);
}

void ColocarVista(WebKitWebView* vista) {
  gtk_widget_set_size_request(GTK_WIDGET(vista), Px(g.anchoNavegador), Px(kAltoNavegador));
  webkit_web_view_set_zoom_level(vista, g.escala);
}

gboolean DestruirVista(gpointer vista) {
  gtk_widget_destroy(GTK_WIDGET(vista));
  return G_SOURCE_REMOVE;
}

// A new window asked by the page (a link to a new window, a script): it takes
// the page's place in this window, and the game treats it as a new window.
GtkWidget* NuevaVentanaPedida(WebKitWebView* vista, WebKitNavigationAction* accion, gpointer) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(accion));
  const std::string direccion = uri ? uri : "";
  if (vista != g.vista || !navegador::DireccionPermitida(direccion)) {
    EnviarAlJuego({"rechazada", direccion});
    return nullptr;
  }
  auto* nueva = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(vista));
  ConectarVista(nueva);
  ColocarVista(nueva);
  // The old page goes once its own signal has returned.
  g_object_ref(vista);
  gtk_container_remove(GTK_CONTAINER(g.capas), GTK_WIDGET(vista));
  g_idle_add(DestruirVista, vista);
  gtk_container_add(GTK_CONTAINER(g.capas), GTK_WIDGET(nueva));
  gtk_widget_show(GTK_WIDGET(nueva));
  g.vista = nueva;
  g.enviando = TEnvio::No;
  EnviarAlJuego({"ventana", direccion});
  return GTK_WIDGET(nueva);
}

// ---------------------------------------------------------------------------
// The window

gboolean TeclaPulsada(GtkWidget*, GdkEventKey* e, gpointer) {
  if (e->keyval != GDK_KEY_Escape) return FALSE;
  EnviarAlJuego({"esc"});
  return TRUE;
}

gboolean PedirCierre(GtkWidget*, GdkEvent*, gpointer) {
  EnviarAlJuego({"cierre"});
  return TRUE;
}

void BotonPulsado(GtkButton*, gpointer) { EnviarAlJuego({"boton"}); }

// The window is dragged by its outline (what the page and the button leave).
gboolean Arrastrar(GtkWidget* w, GdkEventButton* e, gpointer) {
  if (e->button != 1 || e->type != GDK_BUTTON_PRESS) return FALSE;
  gtk_window_begin_move_drag(GTK_WINDOW(w), 1, static_cast<int>(e->x_root), static_cast<int>(e->y_root), e->time);
  return TRUE;
}

gboolean Mapeada(GtkWidget* w, GdkEvent*, gpointer) {
  GdkWindow* gw = gtk_widget_get_window(w);
  EnviarAlJuego({"listo", std::to_string(gw ? GDK_WINDOW_XID(gw) : 0)});
  return FALSE;
}

void Realizada(GtkWidget* w, gpointer) {
  if (!g.padre) return;
  GdkDisplay* pantalla = gtk_widget_get_display(w);
  if (!GDK_IS_X11_DISPLAY(pantalla)) return;
  // The game's window, as the window this one belongs to: the desktop keeps
  // it over the game (also over a full-screen game).
  GdkWindow* padre = gdk_x11_window_foreign_new_for_display(pantalla, g.padre);
  if (padre) {
    gdk_window_set_transient_for(gtk_widget_get_window(w), padre);
    g_object_unref(padre);
  }
}

void Estilo() {
  const int letra = std::max(8, Px(12));
  const std::string css =
      "window.frelkin { background: #000; border: " + std::to_string(std::max(1, Px(1))) +
      "px solid #c0c0c0; }"
      "button.frelkin { background: #222; background-image: none; color: #fff; border: 1px solid #c0c0c0;"
      " border-radius: 0; padding: 0; min-height: 0; font-family: 'DejaVu Sans'; font-weight: bold;"
      " font-size: " +
      std::to_string(letra) +
      "px; box-shadow: none; text-shadow: none; }"
      "button.frelkin:hover { background: #3a3a3a; }"
      "button.frelkin:disabled { color: #777; border-color: #555; }"
      "label.frelkin { color: #ffdc3c; font-family: 'DejaVu Sans'; font-size: " +
      std::to_string(letra) + "px; }"
      "box.frelkin { background: #c81e1e; }";
  GtkCssProvider* p = gtk_css_provider_new();
  gtk_css_provider_load_from_data(p, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(p),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(p);
}

void ConClase(GtkWidget* w) { gtk_style_context_add_class(gtk_widget_get_style_context(w), "frelkin"); }

GdkPixbuf* CargarImagen(const std::string& ruta) {
  if (ruta.empty()) return nullptr;
  return gdk_pixbuf_new_from_file(ruta.c_str(), nullptr);
}

void Mostrar() {
  if (g.ventana) return;
  Estilo();
  const int ancho = Px(g.ancho), alto = Px(g.alto);
  g.ventana = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* v = GTK_WINDOW(g.ventana);
  gtk_window_set_title(v, "Frelkin Zorurazer Online web");
  gtk_window_set_decorated(v, FALSE);
  gtk_window_set_resizable(v, FALSE);
  gtk_window_set_keep_above(v, TRUE);
  gtk_window_set_skip_taskbar_hint(v, TRUE);
  gtk_window_set_skip_pager_hint(v, TRUE);
  gtk_window_set_type_hint(v, GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_default_size(v, ancho, alto);
  gtk_widget_set_size_request(g.ventana, ancho, alto);
  gtk_window_move(v, g.x, g.y);
  ConClase(g.ventana);
  if (g.opacidad < 100) gtk_widget_set_opacity(g.ventana, g.opacidad / 100.0);
  gtk_widget_add_events(g.ventana, GDK_BUTTON_PRESS_MASK);
  g_signal_connect(g.ventana, "key-press-event", G_CALLBACK(TeclaPulsada), nullptr);
  g_signal_connect(g.ventana, "delete-event", G_CALLBACK(PedirCierre), nullptr);
  g_signal_connect(g.ventana, "button-press-event", G_CALLBACK(Arrastrar), nullptr);
  g_signal_connect(g.ventana, "map-event", G_CALLBACK(Mapeada), nullptr);
  g_signal_connect(g.ventana, "realize", G_CALLBACK(Realizada), nullptr);

  g.fijo = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(g.ventana), g.fijo);

  // The page, and the red panel over it.
  g.capas = gtk_overlay_new();
  gtk_fixed_put(GTK_FIXED(g.fijo), g.capas, Px(kMargen), Px(kMargen));
  WebKitWebContext* contexto = webkit_web_context_new_ephemeral();
  g_signal_connect(contexto, "download-started", G_CALLBACK(DescargaEmpezada), nullptr);
  g.vista = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(contexto));
  g_object_unref(contexto);
  WebKitSettings* ajustes = webkit_web_view_get_settings(g.vista);
  webkit_settings_set_hardware_acceleration_policy(ajustes, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_write_console_messages_to_stdout(ajustes, FALSE);
  webkit_settings_set_enable_developer_extras(ajustes, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(ajustes, FALSE);
  ConectarVista(g.vista);
  ColocarVista(g.vista);
  gtk_container_add(GTK_CONTAINER(g.capas), GTK_WIDGET(g.vista));

  g.panel = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  ConClase(g.panel);
  gtk_widget_set_halign(g.panel, GTK_ALIGN_START);
  gtk_widget_set_valign(g.panel, GTK_ALIGN_START);
  gtk_widget_set_margin_top(g.panel, Px(kYPanel - kMargen));
  gtk_widget_set_size_request(g.panel, Px(kAnchoPanel), Px(kAltoPanel));
  if (GdkPixbuf* imagen = CargarImagen(g.rutaPanel)) {
    GdkPixbuf* escalada =
        gdk_pixbuf_scale_simple(imagen, Px(kAnchoPanel), Px(kAltoPanel), GDK_INTERP_BILINEAR);
    g_object_unref(imagen);
    if (escalada) {
      gtk_box_pack_start(GTK_BOX(g.panel), gtk_image_new_from_pixbuf(escalada), TRUE, TRUE, 0);
      g_object_unref(escalada);
    }
  }
  gtk_overlay_add_overlay(GTK_OVERLAY(g.capas), g.panel);
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(g.capas), g.panel, FALSE);

  // The bottom strip: loading animation (or a notice) and the close button.
  const int yInferior = g.alto - kMargen - kAltoBoton;
  g.tira = CargarImagen(g.rutaAnimacion);
  if (g.tira) g.cuadros = std::max(1, gdk_pixbuf_get_height(g.tira) / kAltoAnimacion);
  g.animacion = gtk_drawing_area_new();
  gtk_widget_set_size_request(g.animacion, Px(kAnchoAnimacion), Px(kAltoAnimacion));
  g_signal_connect(g.animacion, "draw", G_CALLBACK(DibujarAnimacion), nullptr);
  gtk_fixed_put(GTK_FIXED(g.fijo), g.animacion, Px(kMargen), Px(yInferior));

  g.aviso = gtk_label_new("");
  ConClase(g.aviso);
  gtk_label_set_ellipsize(GTK_LABEL(g.aviso), PANGO_ELLIPSIZE_MIDDLE);
  gtk_label_set_xalign(GTK_LABEL(g.aviso), 0);
  gtk_widget_set_size_request(g.aviso, Px(kAnchoAnimacion), Px(kAltoAnimacion));
  gtk_fixed_put(GTK_FIXED(g.fijo), g.aviso, Px(kMargen), Px(yInferior));

  g.boton = gtk_button_new_with_label(g.textoBoton.c_str());
  ConClase(g.boton);
  gtk_widget_set_can_focus(g.boton, FALSE);
  gtk_widget_set_size_request(g.boton, Px(kAnchoBoton), Px(kAltoBoton));
  g_signal_connect(g.boton, "clicked", G_CALLBACK(BotonPulsado), nullptr);
  gtk_fixed_put(GTK_FIXED(g.fijo), g.boton, Px(g.ancho - kMargen - kAnchoBoton), Px(yInferior));

  gtk_widget_show_all(g.ventana);
  gtk_widget_hide(g.aviso);
  AplicarBoton();
  AplicarPanel();
  gtk_widget_grab_focus(GTK_WIDGET(g.vista));
  gtk_window_present(v);
}

void Traer() {
  if (!g.ventana) return;
  GdkWindow* gw = gtk_widget_get_window(g.ventana);
  const guint32 hora = gw && GDK_IS_X11_WINDOW(gw) ? gdk_x11_get_server_time(gw) : GDK_CURRENT_TIME;
  gtk_window_present_with_time(GTK_WINDOW(g.ventana), hora);
}

// ---------------------------------------------------------------------------
// The game's messages

void Orden(const std::vector<std::string>& c) {
  const std::string& orden = c[0];
  auto campo = [&](size_t i) -> const std::string& {
    static const std::string vacio;
    return i < c.size() ? c[i] : vacio;
  };
  if (orden == "ventana") {
    g.x = Entero(campo(1), 0);
    g.y = Entero(campo(2), 0);
    g.ancho = std::max(100, Entero(campo(3), 626));
    g.alto = std::max(100, Entero(campo(4), 460));
    const double escala = std::strtod(campo(5).c_str(), nullptr);
    g.escala = escala >= 0.25 && escala <= 16 ? escala : 1.0;
    g.padre = std::strtoul(campo(6).c_str(), nullptr, 10);
    g.opacidad = std::clamp(Entero(campo(7), 100), 10, 100);
    g.anchoNavegador = std::max(100, Entero(campo(8), 618));
  } else if (orden == "imagenes") {
    g.rutaAnimacion = campo(1);
    g.rutaPanel = campo(2);
  } else if (orden == "boton") {
    g.textoBoton = campo(1);
    g.botonActivo = campo(2) == "1";
    AplicarBoton();
  } else if (orden == "panel") {
    g.panelVisible = campo(1) == "1";
    g.xPanel = Entero(campo(2), g.xPanel);
    AplicarPanel();
  } else if (orden == "mostrar") {
    Mostrar();
  } else if (orden == "navegar" && g.vista) {
    if (navegador::DireccionPermitida(campo(1))) {
      g.enviando = TEnvio::No;
      webkit_web_view_load_uri(g.vista, campo(1).c_str());
    } else {
      EnviarAlJuego({"rechazada", campo(1)});
    }
  } else if (orden == "enviar" && g.vista) {
    if (navegador::DireccionPermitida(campo(1))) {
      g.enviando = TEnvio::Formulario;
      g.destinoEnvio = campo(1);
      webkit_web_view_load_html(g.vista, navegador::PaginaEnvio(campo(1), campo(2)).c_str(), nullptr);
    } else {
      EnviarAlJuego({"rechazada", campo(1)});
    }
  } else if (orden == "animar") {
    Animar(campo(1) == "1");
  } else if (orden == "desplazar" && g.vista) {
    const std::string js = "window.scrollTo(" + std::to_string(Entero(campo(1), 0)) + ", 0);";
    webkit_web_view_evaluate_javascript(g.vista, js.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  } else if (orden == "aviso") {
    Avisar(campo(1));
  } else if (orden == "traer") {
    Traer();
  } else if (orden == "cerrar") {
    gtk_main_quit();
  }
}

gboolean Leer(GIOChannel*, GIOCondition, gpointer) {
  char buffer[4096];
  const ssize_t n = recv(g.canal, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    gtk_main_quit();  // the game has gone
    return G_SOURCE_REMOVE;
  }
  if (n > 0) g.lector.Anadir(buffer, static_cast<size_t>(n));
  std::string linea;
  while (g.lector.Siguiente(linea)) {
    if (!linea.empty()) Orden(navegador::Campos(linea));
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  // Ends with the game, also when the game ends without a word.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  signal(SIGPIPE, SIG_IGN);
  // The game's socket is standard input and output. Output goes to error
  // output from here on, so that nothing a library prints mixes with the
  // messages.
  g.canal = dup(STDIN_FILENO);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  if (g.canal < 0) return 2;
  if (!gtk_init_check(&argc, &argv)) {
    EnviarAlJuego({"error", "no display"});
    return 1;
  }
  GIOChannel* entrada = g_io_channel_unix_new(g.canal);
  g_io_add_watch(entrada, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), Leer, nullptr);
  gtk_main();
  g_io_channel_unref(entrada);
  if (g.ventana) gtk_widget_destroy(g.ventana);
  return 0;
}
