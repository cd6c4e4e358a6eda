// render-zpl.cjs MODULES_DIR FILE.zpl WIDTH_MM HEIGHT_MM DOTS_PER_MM OUT_PREFIX: renders every
// label of a ZPL file offline with zpl-renderer-js (a renderer that is not ours) into
// OUT_PREFIX-1.png, OUT_PREFIX-2.png, ...; prints the number of labels.
const path = require("path");
const fs = require("fs");
const [modules, file, width, height, dpmm, prefix] = process.argv.slice(2);
const { ready } = require(path.join(modules, "zpl-renderer-js"));
(async () => {
  const { api } = await ready;
  const zpl = fs.readFileSync(file, "utf8");
  const labels = await api.zplToBase64MultipleAsync(zpl, Number(width), Number(height), Number(dpmm));
  labels.forEach((png, i) => fs.writeFileSync(`${prefix}-${i + 1}.png`, Buffer.from(png, "base64")));
  console.log(labels.length);
})().catch((e) => { console.error(String(e)); process.exit(1); });
