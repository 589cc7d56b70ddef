#!/usr/bin/python3
"""Load benchmark of the map service (a benchmark, not a test): wrk sends a
bounded number of tile requests (10,000 by default) from 16 clients on
localhost and reports requests per second, the median and 99th-percentile
latency and the server's memory at the start, at its peak and at the end.
The servers, each over the same tiles of the same data:
  atacor-wms over HTTP (its own server);
  atacor-wms as FastCGI workers behind nginx (where nginx is installed);
  MapServer (Debian's cgi-mapserver) as FastCGI processes behind nginx, one
  per processor, over the region exported as a GeoPackage and a mapfile
  (wms_peer.py), asked for the same squares by WMS GetMap (where mapserv,
  spawn-fcgi and nginx are installed).
Usage: wms_load.py --wms PROGRAM --data DIR [--region Chile] [--requests N] [--clients N]"""
import argparse, math, os, re, shutil, signal, socket, subprocess, sys, tempfile, threading, time

HERE = os.path.dirname(os.path.abspath(__file__))


def free_port():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port


def wait_for(port, seconds=60):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            socket.create_connection(('127.0.0.1', port), 0.2).close()
            return True
        except OSError:
            time.sleep(0.05)
    return False


def tiles():
    """Tiles over central and southern Chile from zoom 6 to 12, a few hundred, in a fixed order."""
    out = []
    for z in range(6, 13):
        n = 2 ** z

        def row(lat):
            r = math.radians(lat)
            return int((1 - math.log(math.tan(r) + 1 / math.cos(r)) / math.pi) / 2 * n)

        def column(lon):
            return int((lon + 180) / 360 * n)

        step = max(1, (column(-70.0) - column(-72.0)) // 6)
        for x in range(column(-72.0), column(-70.0) + 1, step):
            for y in range(row(-32.5), row(-37.0) + 1, step):
                out.append((z, x, y))
    return out


def tile_bbox(z, x, y):
    half = 20037508.342789244
    size = 2 * half / 2 ** z
    return (-half + x * size, half - (y + 1) * size, -half + (x + 1) * size, half - y * size)


def wrk_script(paths, limit, directory):
    """A wrk script that goes through the paths in turn and stops each thread after limit answers, saying so
    (wrk's own clock runs on to its duration: the caller interrupts it when every thread is done)."""
    lines = ['local paths = {']
    lines += ['  "%s",' % p for p in paths]
    lines += ['}', 'local i, answers = 0, 0', 'local limit = %d' % limit,
              'request = function()', '  i = i + 1', '  return wrk.format("GET", paths[(i % #paths) + 1])', 'end',
              'response = function(status, headers, body)',
              '  answers = answers + 1',
              '  if answers == limit then io.write("thread done\\n") io.stdout:flush() wrk.thread:stop() end', 'end']
    path = os.path.join(directory, 'paths.lua')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    return path


class Memory:
    """Samples the resident memory of the processes a function names, four times a second."""

    def __init__(self, pids):
        self.pids, self.samples, self.running = pids, [], True
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def resident(self):
        total = 0
        for pid in self.pids():
            try:
                for line in open('/proc/%d/status' % pid):
                    if line.startswith('VmRSS:'):
                        total += int(line.split()[1])
            except OSError:
                pass
        return total / 1024

    def run(self):
        while self.running:
            self.samples.append(self.resident())
            time.sleep(0.25)

    def stop(self):
        self.running = False
        self.thread.join()
        return self.samples


def milliseconds(text):
    value, unit = re.match(r'([\d.]+)(us|ms|s|m)', text).groups()
    return float(value) * {'us': 0.001, 'ms': 1, 's': 1000, 'm': 60000}[unit]


def load(name, base, paths, args, directory, pids):
    threads = 4
    script = wrk_script(paths, args.requests // threads, directory)
    # A first pass so that every server has opened what it reads.
    subprocess.run(['wrk', '-t1', '-c1', '-d2s', '-s', script, base], capture_output=True)
    memory = Memory(pids)
    before = memory.resident()
    wrk = subprocess.Popen(['wrk', '-t%d' % threads, '-c%d' % args.clients, '-d120s', '--latency', '-s', script, base],
                           stdout=subprocess.PIPE, text=True)
    done = 0
    while done < threads:
        line = wrk.stdout.readline()
        if not line:
            break
        done += 'thread done' in line
    wrk.send_signal(signal.SIGINT)
    out = wrk.stdout.read()
    wrk.wait()
    samples = memory.stop()
    after = memory.resident()
    rate = float(re.search(r'Requests/sec:\s+([\d.]+)', out).group(1))
    count = int(re.search(r'(\d+) requests in', out).group(1))
    p50 = milliseconds(re.search(r'50%\s+(\S+)', out).group(1))
    p99 = milliseconds(re.search(r'99%\s+(\S+)', out).group(1))
    errors = re.search(r'Non-2xx or 3xx responses: (\d+)', out)
    print('%-36s %8d %10.0f %9.1f %9.1f %9.0f %9.0f %9.0f%s' % (
        name, count, rate, p50, p99, before, max(samples + [after]), after,
        '  (%s not 200)' % errors.group(1) if errors else ''))
    sys.stdout.flush()
    return rate


def nginx_conf(directory, port, upstream):
    conf = os.path.join(directory, 'nginx-%d.conf' % port)
    temp = os.path.join(directory, 'nginx-%d' % port)
    os.makedirs(temp, exist_ok=True)
    with open(conf, 'w') as f:
        f.write('''worker_processes 4;
pid %(t)s/nginx.pid;
error_log %(t)s/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path %(t)s/body; fastcgi_temp_path %(t)s/fastcgi; proxy_temp_path %(t)s/proxy;
  uwsgi_temp_path %(t)s/uwsgi; scgi_temp_path %(t)s/scgi;
  server {
    listen 127.0.0.1:%(p)d;
    location / { fastcgi_pass %(u)s; include /etc/nginx/fastcgi_params; fastcgi_read_timeout 60s; }
  }
}
''' % {'t': temp, 'p': port, 'u': upstream})
    return conf


def children(parent):
    """Every process whose parent is parent (MapServer's FastCGI processes)."""
    out = []
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                if int(open('/proc/%s/stat' % entry).read().rsplit(')', 1)[1].split()[1]) == parent:
                    out.append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--wms', required=True)
    parser.add_argument('--data', required=True)
    parser.add_argument('--region', default='Chile')
    parser.add_argument('--requests', type=int, default=10000)
    parser.add_argument('--clients', type=int, default=16)
    args = parser.parse_args()
    if not shutil.which('wrk'):
        sys.exit('wms_load: wrk is not installed (apt-get install wrk)')
    squares = tiles()
    layer = args.region.split('/')[-1]
    print('%d tile requests from %d clients, %d distinct tiles of %s (zoom 6 to 12), %d processors' % (
        args.requests, args.clients, len(squares), layer, os.cpu_count()))
    print('%-36s %8s %10s %9s %9s %9s %9s %9s' % ('server', 'requests', 'per s', 'p50 ms', 'p99 ms', 'MB start',
                                                   'MB peak', 'MB end'))
    tile_paths = ['/tiles/%s/%d/%d/%d.png' % (layer, z, x, y) for z, x, y in squares]
    rates = {}
    with tempfile.TemporaryDirectory() as directory:
        port = free_port()
        server = subprocess.Popen([args.wms, '--data', args.data, '--port', str(port), '--listen', '127.0.0.1'],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for(port)
            rates['http'] = load('atacor-wms (own HTTP server)', 'http://127.0.0.1:%d' % port, tile_paths, args,
                                 directory, lambda: [server.pid])
        finally:
            server.send_signal(signal.SIGTERM)
            server.wait()
        if not shutil.which('nginx'):
            print('(nginx is not installed: no FastCGI runs)')
            return
        fcgi, web = free_port(), free_port()
        workers = subprocess.Popen([args.wms, '--data', args.data, '--fastcgi', '127.0.0.1:%d' % fcgi],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        nginx = nginx_conf(directory, web, '127.0.0.1:%d' % fcgi)
        subprocess.run(['nginx', '-c', nginx], check=True)
        try:
            wait_for(web)
            wait_for(fcgi)
            rates['fastcgi'] = load('atacor-wms (FastCGI behind nginx)', 'http://127.0.0.1:%d' % web, tile_paths,
                                    args, directory, lambda: [workers.pid])
        finally:
            subprocess.run(['nginx', '-c', nginx, '-s', 'stop'])
            workers.send_signal(signal.SIGTERM)
            workers.wait()
        mapserv = shutil.which('mapserv') or '/usr/lib/cgi-bin/mapserv'
        if not (os.access(mapserv, os.X_OK) and shutil.which('spawn-fcgi')):
            print('(MapServer or spawn-fcgi is not installed: no peer run)')
            return
        peer = os.path.join(directory, 'peer')
        subprocess.run([sys.executable, os.path.join(HERE, 'wms_peer.py'), args.data, args.region, peer], check=True)
        layers = ','.join(['casco_fill', 'hidro_fill', 'salares_fill', 'salares', 'caminos', 'comunas', 'hidro',
                           'isoevapo', 'isolin', 'limites', 'toponimo', 'casco_ur', 'points', 'labels'])
        map_paths = ['/?map=%s&SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=%s&STYLES=&CRS=EPSG:3857&BBOX=%s'
                     '&WIDTH=256&HEIGHT=256&FORMAT=image/png&TRANSPARENT=TRUE' % (
                         os.path.join(peer, 'region.map'), layers, ','.join('%.6f' % v for v in tile_bbox(*t)))
                     for t in squares]
        fcgi, web = free_port(), free_port()
        env = dict(os.environ, MAPSERVER_CONFIG_FILE=os.path.join(peer, 'mapserver.conf'))
        spawner = subprocess.run(['spawn-fcgi', '-a', '127.0.0.1', '-p', str(fcgi), '-F', str(os.cpu_count()), '-P',
                                  os.path.join(directory, 'mapserv.pid'), '--', mapserv], env=env,
                                 capture_output=True, text=True)
        pids = [int(p) for p in re.findall(r'PID: (\d+)', spawner.stdout + spawner.stderr)]
        nginx = nginx_conf(directory, web, '127.0.0.1:%d' % fcgi)
        subprocess.run(['nginx', '-c', nginx], check=True)
        try:
            wait_for(web)
            rates['mapserver'] = load('MapServer 8 (FastCGI behind nginx)', 'http://127.0.0.1:%d' % web, map_paths,
                                      args, directory, lambda: pids)
        finally:
            subprocess.run(['nginx', '-c', nginx, '-s', 'stop'])
            for pid in pids:
                try:
                    os.kill(pid, signal.SIGTERM)
                except OSError:
                    pass
        print('atacor-wms / MapServer: %.1fx over HTTP, %.1fx both behind nginx' % (
            rates['http'] / rates['mapserver'], rates['fastcgi'] / rates['mapserver']))


if __name__ == '__main__':
    main()
