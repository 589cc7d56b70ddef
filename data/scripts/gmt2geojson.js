// Converts a GMT multisegment text dump (segments separated by lines that
// start with '>', vertices as "lon lat [z]") into a GeoJSON FeatureCollection
// on standard output. Coordinates are rounded to 1e-4 degree (about 11 m),
// which keeps the committed extracts small. Segments with fewer than two
// distinct vertices are dropped.
//   node gmt2geojson.js lines|polygons KIND < dump.txt > out.geojson
'use strict';
const fs = require('fs');
const mode = process.argv[2] === 'polygons' ? 'polygons' : 'lines';
const kind = process.argv[3] || '';
const text = fs.readFileSync(0, 'utf8');
const segments = [];
let current = null;
for (const raw of text.split('\n')) {
  const line = raw.trim();
  if (line.startsWith('>')) { current = []; segments.push(current); continue; }
  if (!line || line.startsWith('#')) continue;
  const parts = line.split(/\s+/);
  const lon = Math.round(parseFloat(parts[0]) * 1e4) / 1e4;
  const lat = Math.round(parseFloat(parts[1]) * 1e4) / 1e4;
  if (!Number.isFinite(lon) || !Number.isFinite(lat)) continue;
  if (!current) { current = []; segments.push(current); }
  const last = current[current.length - 1];
  if (last && last[0] === lon && last[1] === lat) continue;
  current.push([lon, lat]);
}
const features = [];
for (const s of segments) {
  if (mode === 'polygons') {
    if (s.length < 4) continue;
    const f = s[0], l = s[s.length - 1];
    if (f[0] !== l[0] || f[1] !== l[1]) s.push([f[0], f[1]]);
    features.push({type: 'Feature', properties: {kind}, geometry: {type: 'Polygon', coordinates: [s]}});
  } else {
    if (s.length < 2) continue;
    features.push({type: 'Feature', properties: {kind}, geometry: {type: 'LineString', coordinates: s}});
  }
}
process.stdout.write(JSON.stringify({type: 'FeatureCollection', features}) + '\n');
