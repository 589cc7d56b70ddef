# Shared by the land and border extracts: the comunas of the division map
# widened on their own and joined, and a stable GeoJSON writer for polygons.
import math
from osgeo import ogr


def widened_comunas(path, degrees):
    # Each comuna widened on its own, then joined: the simplified division
    # maps hold self-crossing rings, and widening repairs them where a union
    # of the raw rings would lose whole comunas.
    source = ogr.Open(path)
    mp = ogr.Geometry(ogr.wkbMultiPolygon)
    for f in source.GetLayer():
        g = f.GetGeometryRef()
        if g is None or g.GetEnvelope()[1] < -76: continue
        parts = [g] if g.GetGeometryType() == ogr.wkbPolygon else [g.GetGeometryRef(k) for k in range(g.GetGeometryCount())]
        for part in parts:
            if part.GetEnvelope()[0] <= -76: continue
            wide = part.Buffer(degrees, 4)
            for k in range(wide.GetGeometryCount()) if wide.GetGeometryType() == ogr.wkbMultiPolygon else [None]:
                mp.AddGeometry(wide if k is None else wide.GetGeometryRef(k))
    return mp.UnionCascaded()


def km2(polygon):
    e = polygon.GetEnvelope()
    return polygon.GetArea() * 111.32 * 111.32 * math.cos(math.radians((e[2] + e[3]) / 2))


def write_polygons(out, polygons):
    # Sorted by position so that the same input gives the same file; returns
    # the number of vertices written.
    kept = sorted(polygons, key=lambda p: (round(p.GetEnvelope()[3], 6), round(p.GetEnvelope()[0], 6)))
    nv = 0
    with open(out, 'w') as f:
        f.write('{"type":"FeatureCollection","features":[\n')
        for n, p in enumerate(kept):
            rings = []
            for r in range(p.GetGeometryCount()):
                ring = p.GetGeometryRef(r)
                pts = ['[%.5f,%.5f]' % (ring.GetX(j), ring.GetY(j)) for j in range(ring.GetPointCount())]
                nv += len(pts)
                rings.append('[' + ','.join(pts) + ']')
            f.write(('' if n == 0 else ',\n') + '{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[' + ','.join(rings) + ']}}')
        f.write('\n]}\n')
    return nv
