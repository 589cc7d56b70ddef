// The page of the map service: the regions as tile layers over Leaflet, the
// point report of a click (GetFeatureInfo as JSON) with its monthly chart,
// and the place search. Everything comes from the service itself.
"use strict";

(function () {
  const WMS_NS = "http://www.opengis.net/wms";
  const mapa = L.map("mapa", { zoomControl: true, worldCopyJump: false, minZoom: 3, maxZoom: 18 });
  const atacor = { mapa: mapa, regiones: [], base: null, raster: null, marca: null };
  window.atacor = atacor;

  const $ = (id) => document.getElementById(id);

  function tiles(layer, style) {
    const url = "tiles/" + encodeURIComponent(layer) + "/{z}/{x}/{y}.png" + (style ? "?style=" + style : "");
    return L.tileLayer(url, { maxZoom: 18, tileSize: 256,
                              attribution: "Atacor · ETp de Chile" });
  }

  function region() {
    return atacor.regiones.find((r) => r.nombre === $("region").value) || atacor.regiones[0];
  }

  function relleno() {
    return document.querySelector("input[name=relleno]:checked").value;
  }

  // The region's map in the chosen fill, the raster under it when asked for.
  function mostrarCapas() {
    if (atacor.base) mapa.removeLayer(atacor.base);
    if (atacor.raster) mapa.removeLayer(atacor.raster);
    atacor.raster = null;
    if ($("etp").checked && atacor.hayRaster) {
      atacor.raster = tiles("etp", "").addTo(mapa);
      atacor.raster.setOpacity(0.75);
    }
    const r = region();
    atacor.base = tiles(r.nombre, relleno());
    document.body.dataset.teselas = "cargando";
    atacor.base.on("load", () => { document.body.dataset.teselas = "cargadas"; });
    atacor.base.addTo(mapa);
  }

  function irARegion() {
    const r = region();
    mapa.fitBounds([[r.sur, r.oeste], [r.norte, r.este]]);
    mostrarCapas();
  }

  function mensaje(texto) {
    $("mensaje").textContent = texto;
    $("mensaje").hidden = !texto;
  }

  // The monthly ETp as bars, January first.
  function grafico(meses, mm) {
    const svg = $("grafico");
    const alto = 170, ancho = 360, izquierda = 30, paso = (ancho - izquierda - 5) / 12;
    const maximo = Math.max(1, ...mm);
    let partes = "";
    for (let k = 0; k < 12; k++) {
      const h = (mm[k] / maximo) * (alto - 20);
      const x = izquierda + k * paso + 2;
      partes += `<rect x="${x.toFixed(1)}" y="${(alto - h).toFixed(1)}" width="${(paso - 4).toFixed(1)}" height="${h.toFixed(1)}"><title>${meses[k]}: ${mm[k].toFixed(1)} mm</title></rect>`;
      partes += `<text x="${(x + (paso - 4) / 2).toFixed(1)}" y="${alto + 12}" text-anchor="middle">${meses[k].slice(0, 3)}</text>`;
    }
    partes += `<text x="2" y="12">${Math.round(maximo)} mm</text><text x="2" y="${alto}">0</text>`;
    svg.innerHTML = partes;
  }

  // The report of a point: GetFeatureInfo of the region's layer in EPSG:4326,
  // the point at the centre of a 101-pixel square around it.
  async function informe(latlng) {
    const r = region();
    const d = 0.0005;
    const q = new URLSearchParams({
      SERVICE: "WMS", VERSION: "1.3.0", REQUEST: "GetFeatureInfo", LAYERS: r.nombre, QUERY_LAYERS: r.nombre,
      STYLES: "", CRS: "EPSG:4326", WIDTH: "101", HEIGHT: "101", I: "50", J: "50", INFO_FORMAT: "application/json",
      BBOX: [latlng.lat - d, latlng.lng - d, latlng.lat + d, latlng.lng + d].join(","),
    });
    if (atacor.marca) mapa.removeLayer(atacor.marca);
    atacor.marca = L.circleMarker(latlng, { radius: 6, color: "#800080" }).addTo(mapa);
    let datos;
    try {
      const respuesta = await fetch("wms?" + q.toString());
      if (!respuesta.ok) throw new Error("HTTP " + respuesta.status);
      datos = await respuesta.json();
    } catch (e) {
      mensaje("No se pudo obtener el informe: " + e.message);
      return;
    }
    const res = datos.resultados[0];
    $("ayuda").hidden = true;
    const seccion = $("resultado");
    seccion.dataset.x = datos.punto.x;
    seccion.dataset.y = datos.punto.y;
    seccion.dataset.capa = res.capa;
    if (res.estado !== "ok") {
      seccion.hidden = true;
      mensaje(res.mensaje);
      document.body.dataset.informe = "sin-informe";
      return;
    }
    mensaje("");
    $("titulo").textContent = res.comuna.trim() ? res.comuna : "Sin comuna";
    $("resumen").textContent = `${res.zona} · ETp anual ${Math.round(res.anual_mm)} mm · meses mayores: ${res.meses_mayores.join(", ")}`;
    grafico(res.meses, res.mensual_mm);
    $("informe").textContent = res.informe;
    seccion.hidden = false;
    document.body.dataset.informe = "listo";
  }

  async function buscar(evento) {
    evento.preventDefault();
    const texto = $("texto").value.trim();
    const lista = $("lugares");
    lista.innerHTML = "";
    if (!texto) return;
    const q = new URLSearchParams({ region: region().nombre, texto: texto });
    let datos;
    try {
      datos = await (await fetch("buscar?" + q.toString())).json();
    } catch (e) {
      mensaje("La búsqueda falló: " + e.message);
      return;
    }
    if (!datos.lugares.length) {
      mensaje("Texto no encontrado: " + datos.texto);
      lista.hidden = true;
      return;
    }
    mensaje("");
    for (const lugar of datos.lugares) {
      const item = document.createElement("li");
      item.textContent = lugar.entrada.replace(/\s+/g, " ");
      if (lugar.vista) {
        const [o, s, e, n] = lugar.vista;
        item.addEventListener("click", () => mapa.fitBounds([[s, o], [n, e]]));
      }
      lista.appendChild(item);
    }
    lista.hidden = false;
    if (datos.lugares.length === 1 && datos.lugares[0].vista) lista.firstChild.click();
  }

  // The regions and the raster from the service's capabilities.
  async function iniciar() {
    const texto = await (await fetch("wms?SERVICE=WMS&REQUEST=GetCapabilities")).text();
    const doc = new DOMParser().parseFromString(texto, "text/xml");
    const raiz = doc.getElementsByTagNameNS(WMS_NS, "Layer")[0];
    for (const capa of raiz.children) {
      if (capa.localName !== "Layer") continue;
      const nombre = capa.getElementsByTagNameNS(WMS_NS, "Name")[0].textContent;
      if (nombre === "etp") {
        atacor.hayRaster = true;
        continue;
      }
      const caja = capa.getElementsByTagNameNS(WMS_NS, "EX_GeographicBoundingBox")[0];
      const valor = (n) => parseFloat(caja.getElementsByTagNameNS(WMS_NS, n)[0].textContent);
      atacor.regiones.push({
        nombre: nombre, titulo: capa.getElementsByTagNameNS(WMS_NS, "Title")[0].textContent,
        oeste: valor("westBoundLongitude"), este: valor("eastBoundLongitude"),
        sur: valor("southBoundLatitude"), norte: valor("northBoundLatitude"),
      });
    }
    const select = $("region");
    for (const r of atacor.regiones) select.add(new Option(r.titulo, r.nombre));
    const pedida = new URLSearchParams(location.search).get("region");
    if (pedida && atacor.regiones.some((r) => r.nombre === pedida)) select.value = pedida;
    $("etp").disabled = !atacor.hayRaster;
    select.addEventListener("change", irARegion);
    document.querySelectorAll("input[name=relleno]").forEach((b) => b.addEventListener("change", mostrarCapas));
    $("etp").addEventListener("change", mostrarCapas);
    $("buscar").addEventListener("submit", buscar);
    mapa.on("click", (e) => informe(e.latlng));
    irARegion();
    document.body.dataset.listo = "si";
  }

  iniciar().catch((e) => mensaje("No se pudo leer el servicio: " + e.message));
})();
