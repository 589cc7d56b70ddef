#!/usr/bin/python3
"""atacor-wms through the clients people use, over the sample data on a free
localhost port:
  owslib   OWSLib (Debian's python3-owslib) reads the capabilities, asks for
           maps in the offered CRSs, a legend and the feature info of a point,
           which is atacor-cli report's text;
  browser  the web page in headless Chromium (Debian's chromium), driven over
           its DevTools protocol (python3-websocket): the map's tiles load, a
           click on Santiago shows the report of the clicked point (the same
           text as atacor-cli report there) and its monthly chart, and the
           place search lists places;
  qgis     QGIS's Python bindings (Debian's python3-qgis) load the service as
           a WMS layer and draw a view of Santiago, which is the service's
           GetMap picture of that view.
Usage: wms_clients_test.py PART --wms PROGRAM --cli PROGRAM --data DIR
Exit 0 when the part holds, 1 when it does not, 77 when it cannot run here."""
import argparse, json, os, shutil, socket, struct, subprocess, sys, tempfile, time, urllib.request

SKIP = 77


def free_port():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Server:
    def __init__(self, program, data):
        self.port = free_port()
        self.process = subprocess.Popen([program, '--data', data, '--port', str(self.port), '--listen', '127.0.0.1'],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.base = 'http://127.0.0.1:%d' % self.port
        for _ in range(200):
            try:
                socket.create_connection(('127.0.0.1', self.port), 0.2).close()
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError('atacor-wms did not start: ' + self.process.stderr.read().decode())

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=20)


def cli_report(cli, data, region, x, y):
    run = subprocess.run([cli, '--data', data, 'report', region, repr(x), repr(y)], capture_output=True,
                         env=dict(os.environ, QT_QPA_PLATFORM='offscreen'), timeout=60)
    return run.stdout.decode('utf-8')


def check(condition, what, failures):
    if not condition:
        failures.append(what)
        print('FAIL', what)


def owslib_part(args):
    try:
        from owslib.wms import WebMapService
    except ImportError:
        print('SKIP: OWSLib (python3-owslib) is not installed')
        return SKIP
    server = Server(args.wms, args.data)
    failures = []
    try:
        wms = WebMapService(server.base + '/wms', version='1.3.0')
        check(wms.identification.type == 'WMS' and wms.identification.version == '1.3.0', 'service identification', failures)
        names = list(wms.contents)
        for name in ('Chile', 'Chile.Caminos', 'Chile.Isoevapo', '5_METRO', '5_METRO.Comunas', 'etp'):
            check(name in names, 'layer %s offered' % name, failures)
        chile = wms['Chile']
        check(chile.queryable == 1, 'the whole country is queryable', failures)
        check(set(chile.crsOptions) >= {'EPSG:32719', 'EPSG:4326', 'CRS:84', 'EPSG:3857'}, 'CRSs offered', failures)
        check(set(chile.styles) == {'contornos', 'zonas', 'comunas'}, 'styles of a region', failures)
        west, south, east, north = chile.boundingBoxWGS84
        check(-78 < west < east < -65 and -57 < south < north < -17, 'geographic bounds of Chile', failures)
        check([m.name for m in wms.operations] [:3] == ['GetCapabilities', 'GetMap', 'GetFeatureInfo'], 'operations', failures)
        for crs, bbox in (('EPSG:32719', (250000, 6200000, 420000, 6400000)), ('EPSG:3857', (-7950000, -4000000, -7800000, -3900000)),
                          ('CRS:84', (-71.8, -34.4, -70.0, -32.5))):
            picture = wms.getmap(layers=['Chile', 'etp'], styles=['zonas', ''], srs=crs, bbox=bbox, size=(300, 200),
                                 format='image/png', transparent=True).read()
            check(picture[:8] == b'\x89PNG\r\n\x1a\n' and struct.unpack('>II', picture[16:24]) == (300, 200),
                  'GetMap %s is a 300 x 200 PNG' % crs, failures)
        legend = urllib.request.urlopen(chile.styles['zonas']['legend']).read()
        check(legend[:8] == b'\x89PNG\r\n\x1a\n', 'the legend URL gives a PNG', failures)
        # Santiago: 346816, 6296840 is the centre of pixel (50, 50) of a 101-pixel square of 1 km.
        info = wms.getfeatureinfo(layers=['Chile'], query_layers=['Chile'], srs='EPSG:32719',
                                  bbox=(346316, 6296340, 347316, 6297340), size=(101, 101), xy=(50, 50),
                                  info_format='text/plain', format='image/png').read().decode('utf-8')
        check(info == cli_report(args.cli, args.data, 'Chile', 346816, 6296840), 'feature info is the report', failures)
        try:
            wms.getmap(layers=['nada'], styles=[''], srs='EPSG:32719', bbox=(1, 2, 3, 4), size=(10, 10), format='image/png')
            check(False, 'an unknown layer is refused', failures)
        except Exception as e:
            check('nada' in str(e) or 'LayerNotDefined' in str(e), 'the refusal names the layer: %s' % e, failures)
    finally:
        server.stop()
    print('OWSLib: %d failed' % len(failures))
    return 1 if failures else 0


def qgis_part(args):
    """QGIS (Debian's python3-qgis) loads the service as a WMS layer and draws
    a view of it; the picture is the service's own GetMap of that view."""
    os.environ.setdefault('QT_QPA_PLATFORM', 'offscreen')
    try:
        from qgis.core import (QgsApplication, QgsCoordinateReferenceSystem, QgsMapRendererSequentialJob,
                               QgsMapSettings, QgsRasterLayer, QgsRectangle)
        from qgis.PyQt.QtCore import QSize
        from qgis.PyQt.QtGui import QColor
    except ImportError:
        print('SKIP: the QGIS Python bindings (python3-qgis) are not installed')
        return SKIP
    server = Server(args.wms, args.data)
    failures = []
    with tempfile.TemporaryDirectory() as home:
        # QGIS keeps its settings under the home directory: a scratch one.
        os.environ['HOME'] = home
        app = QgsApplication([], False)
        QgsApplication.setPrefixPath('/usr', True)
        app.initQgis()
        try:
            uri = ('contextualWMSLegend=0&crs=EPSG:32719&dpiMode=0&format=image/png&layers=5_METRO'
                   '&styles=zonas&url=' + server.base + '/wms')
            layer = QgsRasterLayer(uri, 'ETp', 'wms')
            # (error() is asked only of an invalid layer: these bindings crash on a valid one's.)
            check(layer.isValid(), 'QGIS takes the service as a WMS layer (%s)' % (
                '' if layer.isValid() else layer.error().summary()), failures)
            if layer.isValid():
                extent = layer.extent()
                check(extent.xMinimum() < 346816 < extent.xMaximum() and extent.yMinimum() < 6296840 < extent.yMaximum(),
                      'the layer\'s extent holds Santiago', failures)
                settings = QgsMapSettings()
                settings.setLayers([layer])
                settings.setDestinationCrs(QgsCoordinateReferenceSystem('EPSG:32719'))
                settings.setOutputSize(QSize(400, 400))
                settings.setBackgroundColor(QColor(255, 255, 255))
                view = (246816, 6196840, 446816, 6396840)
                settings.setExtent(QgsRectangle(*view))
                job = QgsMapRendererSequentialJob(settings)
                job.start()
                job.waitForFinished()
                image = job.renderedImage()
                check(not job.errors(), 'QGIS draws without errors (%s)' % [e.message for e in job.errors()], failures)
                colours = {image.pixel(x, y) for x in range(0, 400, 8) for y in range(0, 400, 8)}
                check(len(colours) > 3, 'the picture QGIS draws shows the map (%d colours)' % len(colours), failures)
                query = ('%s/wms?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=5_METRO&STYLES=zonas&CRS=EPSG:32719'
                         '&BBOX=%d,%d,%d,%d&WIDTH=400&HEIGHT=400&FORMAT=image/png' % ((server.base,) + view))
                direct = urllib.request.urlopen(query).read()
                from qgis.PyQt.QtGui import QImage
                served = QImage.fromData(direct, 'PNG')
                same = sum(image.pixel(x, y) == served.pixel(x, y) for x in range(0, 400, 4) for y in range(0, 400, 4))
                # QGIS works the view out in its own pixel grid, which may differ
                # from the BBOX asked here by a fraction of a pixel: some lines
                # then fall one pixel over (about 6 % of the samples here); a
                # picture of another view or style shares far fewer.
                check(same >= 0.9 * 100 * 100, 'QGIS shows the GetMap picture of the view (%d of 10000 samples)' % same,
                      failures)
        finally:
            app.exitQgis()
            server.stop()
    print('QGIS: %d failed' % len(failures))
    return 1 if failures else 0


class Browser:
    """Headless Chromium and one page, over the DevTools protocol."""

    def __init__(self, profile):
        import websocket
        flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile,
                 '--remote-debugging-port=0', '--window-size=1200,800']
        if os.geteuid() == 0:
            flags.append('--no-sandbox')
        self.process = subprocess.Popen([shutil.which('chromium')] + flags + ['about:blank'],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        url = None
        deadline = time.time() + 60
        while url is None and time.time() < deadline:
            line = self.process.stderr.readline().decode('utf-8', 'replace')
            if not line and self.process.poll() is not None:
                raise RuntimeError('chromium ended')
            if 'DevTools listening on ' in line:
                url = line.split('DevTools listening on ', 1)[1].strip()
        self.socket = websocket.create_connection(url, timeout=60)
        self.next = 0
        target = self.send('Target.createTarget', {'url': 'about:blank'})['targetId']
        self.session = self.send('Target.attachToTarget', {'targetId': target, 'flatten': True})['sessionId']

    def send(self, method, params=None, session=None):
        self.next += 1
        message = {'id': self.next, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        self.socket.send(json.dumps(message))
        while True:
            answer = json.loads(self.socket.recv())
            if answer.get('id') == self.next:
                if 'error' in answer:
                    raise RuntimeError('%s: %s' % (method, answer['error']))
                return answer.get('result', {})

    def page(self, method, params=None):
        return self.send(method, params, self.session)

    def evaluate(self, expression):
        result = self.page('Runtime.evaluate', {'expression': expression, 'returnByValue': True, 'awaitPromise': True})
        return result.get('result', {}).get('value')

    def wait_for(self, expression, seconds=30):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.evaluate(expression):
                return True
            time.sleep(0.1)
        return False

    def click(self, x, y):
        for kind in ('mousePressed', 'mouseReleased'):
            self.page('Input.dispatchMouseEvent', {'type': kind, 'x': x, 'y': y, 'button': 'left', 'clickCount': 1})

    def close(self):
        try:
            self.send('Browser.close')
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()


def browser_part(args):
    if not shutil.which('chromium'):
        print('SKIP: Chromium (chromium) is not installed')
        return SKIP
    try:
        import websocket  # noqa: F401
    except ImportError:
        print('SKIP: python3-websocket is not installed')
        return SKIP
    server = Server(args.wms, args.data)
    failures = []
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(profile)
        try:
            browser.page('Page.enable')
            browser.page('Page.navigate', {'url': server.base + '/?region=5_METRO'})
            check(browser.wait_for("document.body && document.body.dataset.teselas === 'cargadas'"), 'the map tiles load', failures)
            check(browser.evaluate("document.querySelectorAll('.leaflet-tile-loaded').length") > 0, 'tiles on the page', failures)
            check(browser.evaluate("document.getElementById('region').options.length") >= 13, 'the region menu', failures)
            # A click on Santiago, where the map shows it.
            where = browser.evaluate(
                "(() => { const p = atacor.mapa.latLngToContainerPoint([-33.45, -70.65]);"
                " const r = document.getElementById('mapa').getBoundingClientRect();"
                " return [r.left + p.x, r.top + p.y]; })()")
            browser.click(where[0], where[1])
            check(browser.wait_for("document.body.dataset.informe === 'listo'"), 'a click shows the report', failures)
            shown = browser.evaluate("document.getElementById('informe').textContent")
            x = float(browser.evaluate("document.getElementById('resultado').dataset.x"))
            y = float(browser.evaluate("document.getElementById('resultado').dataset.y"))
            expected = cli_report(args.cli, args.data, 'REGIONES/5_METRO', x, y)
            check(shown + '\n' == expected, 'the report shown is atacor-cli report at the clicked point', failures)
            check(abs(x - 346800) < 3000 and abs(y - 6297000) < 3000, 'the point is in Santiago (%g %g)' % (x, y), failures)
            check(browser.evaluate("document.querySelectorAll('#grafico rect').length") == 12, 'the monthly chart', failures)
            browser.evaluate("document.getElementById('texto').value = 'santiago';"
                             " document.getElementById('buscar').requestSubmit(); true")
            check(browser.wait_for("document.querySelectorAll('#lugares li').length > 0"), 'the place search lists places',
                  failures)
        finally:
            browser.close()
            server.stop()
    print('browser: %d failed' % len(failures))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('part', choices=['owslib', 'qgis', 'browser'])
    parser.add_argument('--wms', required=True)
    parser.add_argument('--cli', required=True)
    parser.add_argument('--data', required=True)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.data, 'Comunas.txt')):
        print('SKIP: sample data not built (build the sample_data target)')
        return SKIP
    return {'owslib': owslib_part, 'qgis': qgis_part, 'browser': browser_part}[args.part](args)


sys.exit(main())
