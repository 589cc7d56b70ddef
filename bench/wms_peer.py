#!/usr/bin/python3
"""The peer of the map service's load benchmark: a region of the data written
as a GeoPackage (every coverage's arcs as lines, its closed rings as polygons
with their values, points and place labels) and a MapServer mapfile that draws
what atacor-wms draws for the region's layer group: the urban areas, water
and salt flats filled, every coverage's outline in the viewer's colours, the
points and the labels; the annual ETp raster (MODETP.tif, already a GeoTIFF)
as a layer of its own. Uses GDAL's Python bindings (python3-gdal).
Usage: wms_peer.py DATA_DIR REGION OUT_DIR
(writes OUT_DIR/region.gpkg, region.map and mapserver.conf, MapServer's configuration)"""
import os, struct, sys

from osgeo import ogr, osr

# The coverages in the loader's order with the viewer's outline colours (R, G, B).
COVERS = [('Caminos', (255, 0, 0)), ('Comunas', (0, 128, 0)), ('Hidro', (0, 0, 255)), ('Salares', (0, 0, 255)),
          ('Isoevapo', (192, 224, 32)), ('Isolin', (255, 0, 255)), ('Limites', (0, 128, 0)),
          ('Toponimo', (0, 0, 128)), ('Casco_ur', (0, 0, 0))]
HEADER = 167


def find(directory, name):
    """The entry of directory named name without regard to case, as the viewer finds it."""
    for entry in os.listdir(directory):
        if entry.lower() == name.lower():
            return os.path.join(directory, entry)
    return None


def records(path, size):
    data = open(path, 'rb').read() if path else b''
    if len(data) < HEADER:
        return
    count = struct.unpack_from('<i', data, 151)[0]
    for k in range(count):
        start = HEADER + k * size
        if start + size > len(data):
            return
        yield data[start:start + size]


def arcs(region, cover, ox, oy):
    cad = find(region, cover + '.CAD')
    vertices = open(cad, 'rb').read() if cad else b''
    for r in records(find(region, cover + '.LIN'), 42):
        count, = struct.unpack_from('<i', r, 0)
        value, = struct.unpack_from('<f', r, 24)
        offset, = struct.unpack_from('<i', r, 38)
        if r[28] == 0 or count < 1 or offset < 0 or offset + 8 * count > len(vertices):
            continue
        xy = struct.unpack_from('<%df' % (2 * count), vertices, offset)
        yield value, [(xy[2 * i] + ox, xy[2 * i + 1] + oy) for i in range(count)]


def export(data, region_name, out):
    region = os.path.join(data, *region_name.split('/'))
    description = open(find(region, 'MAPA.DAT'), 'rb').read()
    ox, oy, xmax, ymax = struct.unpack_from('<4f', description, 192)
    gpkg = os.path.join(out, 'region.gpkg')
    if os.path.exists(gpkg):
        os.remove(gpkg)
    source = ogr.GetDriverByName('GPKG').CreateDataSource(gpkg)
    utm = osr.SpatialReference()
    utm.ImportFromEPSG(32719)
    for cover, _ in COVERS:
        lines = source.CreateLayer(cover.lower() + '_lines', utm, ogr.wkbLineString)
        rings = source.CreateLayer(cover.lower() + '_rings', utm, ogr.wkbPolygon)
        for layer in (lines, rings):
            layer.CreateField(ogr.FieldDefn('value', ogr.OFTReal))
        for value, points in arcs(region, cover, ox, oy):
            line = ogr.Geometry(ogr.wkbLineString)
            for x, y in points:
                line.AddPoint_2D(x, y)
            feature = ogr.Feature(lines.GetLayerDefn())
            feature.SetField('value', value)
            feature.SetGeometry(line)
            lines.CreateFeature(feature)
            if len(points) >= 4 and points[0] == points[-1]:
                ring = ogr.Geometry(ogr.wkbLinearRing)
                for x, y in points:
                    ring.AddPoint_2D(x, y)
                polygon = ogr.Geometry(ogr.wkbPolygon)
                polygon.AddGeometry(ring)
                feature = ogr.Feature(rings.GetLayerDefn())
                feature.SetField('value', value)
                feature.SetGeometry(polygon)
                rings.CreateFeature(feature)
    labels = source.CreateLayer('labels', utm, ogr.wkbPoint)
    labels.CreateField(ogr.FieldDefn('text', ogr.OFTString))
    points = source.CreateLayer('points', utm, ogr.wkbPoint)
    for cover, _ in COVERS:
        for version_size in (189, 188):
            ano = find(region, cover + '.ANO')
            if not ano:
                break
            version = open(ano, 'rb').read(6)[1:5]
            if (version == b'0.99') != (version_size == 189):
                continue
            for r in records(ano, version_size):
                if r[16] == 0:
                    continue
                x, y = struct.unpack_from('<2f', r, 26)
                text = r[58:158].split(b'\0')[0].decode('latin-1')
                feature = ogr.Feature(labels.GetLayerDefn())
                feature.SetField('text', text)
                feature.SetGeometry(ogr.CreateGeometryFromWkt('POINT (%r %r)' % (x + ox, y + oy)))
                labels.CreateFeature(feature)
        for r in records(find(region, cover + '.PTS'), 41):
            if r[16] == 0:
                continue
            x, y = struct.unpack_from('<2f', r, 29)
            feature = ogr.Feature(points.GetLayerDefn())
            feature.SetGeometry(ogr.CreateGeometryFromWkt('POINT (%r %r)' % (x + ox, y + oy)))
            points.CreateFeature(feature)
    source = None
    write_mapfile(data, out, gpkg, (ox, oy, xmax, ymax))


def write_mapfile(data, out, gpkg, extent):
    font = '/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf'
    with open(os.path.join(out, 'fonts.txt'), 'w') as f:
        f.write('sans %s\n' % font)

    def layer(name, table, kind, style, expression=None):
        text = ['  LAYER', '    NAME "%s"' % name, '    TYPE %s' % kind, '    STATUS ON', '    CONNECTIONTYPE OGR',
                '    CONNECTION "%s"' % gpkg, '    DATA "%s"' % table, '    PROJECTION "init=epsg:32719" END',
                '    CLASS']
        if expression:
            text.append('      EXPRESSION (%s)' % expression)
        text += ['      STYLE %s END' % style, '    END', '  END']
        return '\n'.join(text)

    layers = [
        layer('casco_fill', 'casco_ur_rings', 'POLYGON', 'COLOR 192 128 192 OUTLINECOLOR 192 128 192'),
        layer('hidro_fill', 'hidro_rings', 'POLYGON', 'COLOR 0 0 255', '([value] >= 7 AND [value] < 8) OR ([value] >= 9 AND [value] < 10)'),
        layer('salares_fill', 'salares_rings', 'POLYGON', 'COLOR 208 208 208', '[value] > -2 AND [value] <= -1'),
        layer('salares', 'salares_lines', 'LINE', 'COLOR 0 0 255 WIDTH 1'),
    ]
    for cover, (r, g, b) in COVERS:
        if cover != 'Salares':
            layers.append(layer(cover.lower(), cover.lower() + '_lines', 'LINE', 'COLOR %d %d %d WIDTH 1' % (r, g, b)))
    layers.append(layer('points', 'points', 'POINT', 'SYMBOL "circle" SIZE 7 COLOR 0 0 0'))
    layers.append('\n'.join([
        '  LAYER', '    NAME "labels"', '    TYPE POINT', '    STATUS ON', '    CONNECTIONTYPE OGR',
        '    CONNECTION "%s"' % gpkg, '    DATA "labels"', '    PROJECTION "init=epsg:32719" END',
        '    LABELITEM "text"', '    CLASS', '      LABEL TYPE TRUETYPE FONT "sans" SIZE 8 COLOR 0 0 128',
        '        POSITION LR PARTIALS TRUE END', '    END', '  END']))
    ox, oy, xmax, ymax = extent
    mapfile = '\n'.join([
        'MAP',
        '  NAME "atacor"',
        '  EXTENT %r %r %r %r' % (ox, oy, xmax, ymax),
        '  SIZE 256 256',
        '  UNITS METERS',
        '  IMAGECOLOR 255 255 255',
        '  FONTSET "%s"' % os.path.join(out, 'fonts.txt'),
        '  PROJECTION "init=epsg:3857" END',
        '  OUTPUTFORMAT NAME "png8" DRIVER AGG/PNG8 MIMETYPE "image/png" IMAGEMODE RGBA TRANSPARENT ON EXTENSION "png" END',
        '  IMAGETYPE png8',
        '  SYMBOL NAME "circle" TYPE ELLIPSE POINTS 1 1 END FILLED TRUE END',
        '  WEB METADATA "wms_title" "atacor" "wms_srs" "EPSG:3857 EPSG:32719" "wms_enable_request" "*" END END',
        '\n'.join(layers),
        '  LAYER',
        '    NAME "etp"',
        '    TYPE RASTER',
        '    STATUS ON',
        '    DATA "%s"' % os.path.join(data, 'MODETP.tif'),
        '    PROJECTION "init=epsg:32719" END',
        '    PROCESSING "NODATA=0"',
        '  END',
        'END', ''])
    with open(os.path.join(out, 'region.map'), 'w') as f:
        f.write(mapfile)
    # MapServer 8 reads its configuration file first (MAPSERVER_CONFIG_FILE): maps anywhere.
    with open(os.path.join(out, 'mapserver.conf'), 'w') as f:
        f.write('CONFIG\n  ENV\n    MS_MAP_PATTERN "^/"\n  END\nEND\n')


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    os.makedirs(sys.argv[3], exist_ok=True)
    export(sys.argv[1], sys.argv[2], sys.argv[3])
