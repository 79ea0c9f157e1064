// Writes NAME.br and NAME.gz beside every file of the site worth compressing
// (Ogg is compressed already), for servers that send them as they are, and
// prints what the site weighs as served compressed.
//   node compress.js SITE_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const site = process.argv[2];
let raw = 0, served = 0;
function visit(dir) {
  for (const entry of fs.readdirSync(dir).sort()) {
    const file = path.join(dir, entry);
    if (fs.statSync(file).isDirectory()) { visit(file); continue; }
    if (/\.(br|gz)$/.test(entry)) continue;
    const bytes = fs.readFileSync(file);
    raw += bytes.length;
    if (/\.(ogg|png)$/.test(entry)) { served += bytes.length; continue; }
    const br = zlib.brotliCompressSync(bytes, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
    fs.writeFileSync(file + '.br', br);
    fs.writeFileSync(file + '.gz', zlib.gzipSync(bytes, { level: 9 }));
    served += Math.min(br.length, bytes.length);
  }
}
visit(site);
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
console.log(`site: ${mb(raw)} raw, ${mb(served)} served compressed (brotli)`);
