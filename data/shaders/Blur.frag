#version 400 core
// One direction of a 9-tap Gaussian blur of the bright output, around the pixel drawn (the
// targets are window-sized; a camera's viewport blurs its own part).

uniform sampler2D image;
uniform int horizontal;

layout(location = 0) out vec4 FragColor;

const float weights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);

void main()
{
    vec2 step = 1.0 / vec2(textureSize(image, 0));
    vec2 vUv = gl_FragCoord.xy * step;
    step *= horizontal != 0 ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    vec3 sum = texture(image, vUv).rgb * weights[0];
    for (int i = 1; i < 5; ++i)
    {
        sum += texture(image, vUv + step * float(i)).rgb * weights[i];
        sum += texture(image, vUv - step * float(i)).rgb * weights[i];
    }
    FragColor = vec4(sum, 1.0);
}
