// The painted layer (u_texture1, premultiplied) shown where the base picture (u_texture) is opaque.
// The base's own colour is not shown: where nothing is painted the result is transparent, so what
// lies behind the board shows through.
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
void main() {
    float mask = texture2D(u_texture, v_texCoord).a * v_color.a;
    gl_FragColor = texture2D(u_texture1, v_texCoord) * mask;
}
