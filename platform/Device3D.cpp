/*
 * Draws 3-D pictures through fixed-function OpenGL into an off-screen frame buffer and copies them
 * into a 16-bit surface. create makes the context, the buffers and the fixed states; the setters
 * then translate Direct3D-style matrices, lights and states into GL's, draw and drawIndexed send
 * vertices, and readBack fetches the viewport's pixels. The matrices, viewport and lights are also
 * kept in the device, because a change to one means loading others again. Textures have to be
 * bound before their wrap and filter are set.
 */
#include "platform/Device3D.h"

#include "platform/GlContext.h"

// Has to stand before glext.h, which declares the prototypes of the newer functions, such as those
// for frame buffers, only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace plat {

// The device's context, however it was made (the name is the header's).
// Each GL call makes it current first: the window's renderer may have taken
// the thread since the last one.
struct Device3D::EglState {
    // Null when no context could be made; the destructor tests for that before it makes a GL call.
    std::unique_ptr<GlContext> context;
    void use() { context->makeCurrent(); }
};

// Adds up the parts in the order they lie in a vertex: position, normal, diffuse, specular,
// texture coordinates. Position, normal and texture give 12 + 12 + 8 = 32 bytes. The answer 0, for
// a format without a position, makes prepareArrays refuse. The sizes must agree with the offsets
// counted there.
int vertexStride(uint32_t format)
{
    if (!(format & VERTEX_XYZ))
        return 0;
    int bytes = 12;
    if (format & VERTEX_NORMAL)
        bytes += 12;
    if (format & VERTEX_DIFFUSE)
        bytes += 4;
    if (format & VERTEX_SPECULAR)
        bytes += 4;
    if (format & VERTEX_TEX1)
        bytes += 8;
    return bytes;
}

namespace {

GLenum glFactor(BlendFactor f)
{
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestColor: return GL_DST_COLOR;
    }
    // Reached only by a value outside the enumeration.
    return GL_ONE;
}

GLenum glPrimitive(Primitive p)
{
    switch (p) {
    case Primitive::PointList: return GL_POINTS;
    case Primitive::LineList: return GL_LINES;
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::TriangleList: return GL_TRIANGLES;
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

// The alpha moves from the top byte to the last place, as GL wants it: 0x80FF0000 becomes 1, 0, 0
// and about 0.502.
void argbToFloats(uint32_t argb, float out[4])
{
    out[0] = ((argb >> 16) & 0xFF) / 255.0f;
    out[1] = ((argb >> 8) & 0xFF) / 255.0f;
    out[2] = (argb & 0xFF) / 255.0f;
    out[3] = ((argb >> 24) & 0xFF) / 255.0f;
}

// With row vectors the left matrix acts first, so multiply(world, view) takes a point through the
// world matrix and then the view.
Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

Matrix4 identity()
{
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1.0f;
    return r;
}

}  // namespace

// Answers an empty pointer on failure. The GL calls before setViewport do not go through use(), so
// they need the new context to be current already.
std::unique_ptr<Device3D> Device3D::create(int width, int height, bool depthBuffer, bool allowHardware,
                                           bool allowSoftware, std::string* why)
{
    auto fail = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return std::unique_ptr<Device3D>();
    };
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return fail("bad target size");
    std::unique_ptr<Device3D> device(new Device3D());
    device->m_egl = std::make_unique<EglState>();
    // The context's maker is given why directly, so the return below does not go through fail.
    device->m_egl->context = GlContext::create(allowHardware, allowSoftware, why);
    if (!device->m_egl->context)
        return nullptr;
    const GlContext& context = *device->m_egl->context;
    device->m_renderer = context.rendererName() + " by " + context.way();
    device->m_kind = context.isSoftware() ? DeviceKind::Software : DeviceKind::Hardware;

    device->m_width = width;
    device->m_height = height;
    device->m_depth = depthBuffer;
    glGenFramebuffers(1, &device->m_frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, device->m_frameBuffer);
    glGenRenderbuffers(1, &device->m_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, device->m_colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, device->m_colorBuffer);
    if (depthBuffer) {
        glGenRenderbuffers(1, &device->m_depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, device->m_depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, device->m_depthBuffer);
    }
    // A device given up here is destroyed on the way out, and its destructor deletes the buffers
    // made so far.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return fail("the frame buffer is incomplete");
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);

    // Fixed states: no dithering so that flat colours read back exactly; the
    // back faces of clockwise-on-screen triangles are culled.
    glDisable(GL_DITHER);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    // Brings normals back to unit length after the model-view matrix, so a scaling world matrix
    // does not change the brightness of the lighting.
    glEnable(GL_NORMALIZE);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    // Blending stays on for good; one and zero simply replace the old pixel until setBlend chooses
    // other factors.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    // Only sets the comparison; setAlphaKey switches the test on. An alpha byte of 128 (0.502)
    // passes and 127 (0.498) is dropped.
    glAlphaFunc(GL_GREATER, 0.5f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (depthBuffer) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
    }
    // The matrices must be set before setViewport, which loads the projection from m_projection.
    // An 800 by 600 target gets the aspect 0.75.
    device->m_world = device->m_view = device->m_projection = identity();
    device->setViewport(Rect{0, 0, width, height}, static_cast<float>(height) / static_cast<float>(width));
    // Room for the whole target at four bytes a pixel, so a viewport that lies inside it can be
    // read back without a new allocation.
    device->m_readRows.reset(new uint8_t[static_cast<size_t>(width) * height * 4]);
    return device;
}

// The GL objects are deleted here, with the context current, because the context itself goes when
// the members are destroyed after this body.
Device3D::~Device3D()
{
    if (!m_egl || !m_egl->context)
        return;
    if (m_frameBuffer) {
        m_egl->use();
        glDeleteFramebuffers(1, &m_frameBuffer);
        glDeleteRenderbuffers(1, &m_colorBuffer);
        if (m_depthBuffer)
            glDeleteRenderbuffers(1, &m_depthBuffer);
    }
}

void Device3D::setViewport(const Rect& rect, float aspect)
{
    m_egl->use();
    m_viewport = rect;
    // loadProjection divides by the aspect, so zero or less is replaced.
    m_aspect = aspect > 0 ? aspect : 0.75f;
    // GL counts rows from the bottom; the read-back turns the picture over.
    glViewport(rect.left, m_height - rect.bottom, rect.width(), rect.height());
    // On a target 600 high, a rectangle with its bottom at 500 starts at GL row 100. The scissor
    // box takes effect only in clear, which switches the test on.
    glScissor(rect.left, m_height - rect.bottom, rect.width(), rect.height());
    loadProjection();
}

void Device3D::clear(uint32_t argb, bool depth)
{
    m_egl->use();
    float c[4];
    argbToFloats(argb, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    // glClear pays no heed to the viewport; the scissor test confines it to that rectangle.
    glEnable(GL_SCISSOR_TEST);
    GLbitfield bits = GL_COLOR_BUFFER_BIT;
    if (depth && m_depth) {
        glClearDepth(1.0);
        // glClear leaves the depth buffer alone while depth writes are masked off.
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

// The lights need no new load here, since applyLight places them by the view matrix alone.
void Device3D::setWorld(const Matrix4& m)
{
    m_egl->use();
    m_world = m;
    loadModelView();
}

// GL turns a light's position into eye space at the moment it is set, so the lights given so far
// must be set again under the new view or they would move with the camera.
void Device3D::setView(const Matrix4& m)
{
    m_egl->use();
    m_view = m;
    loadModelView();
    for (int i = 0; i < kMaxLights; ++i)
        if (m_lightSet[i])
            applyLight(i);
}

void Device3D::setProjection(const Matrix4& m)
{
    m_egl->use();
    m_projection = m;
    loadProjection();
}

void Device3D::loadModelView()
{
    // A row-vector matrix laid out row by row is the column-major form of the
    // same transform for column vectors, so it loads unchanged.
    Matrix4 mv = multiply(m_world, m_view);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&mv.m[0][0]);
}

void Device3D::loadProjection()
{
    // Depth 0..1 becomes GL's -1..1, and the clip volume's y range of
    // -aspect..aspect becomes -1..1.
    Matrix4 fix = identity();
    // With an aspect of 0.75, y is multiplied by 1.333, which takes 0.75 to 1.
    fix.m[1][1] = 1.0f / m_aspect;
    fix.m[2][2] = 2.0f;
    fix.m[3][2] = -1.0f;
    fix.m[2][3] = 0.0f;
    // z' = 2z - w: with row vectors, column 2 gets 2 * (z column) - (w column).
    Matrix4 p = m_projection;
    Matrix4 r = p;
    // For w = 1, a depth of 0 becomes -1, 0.5 becomes 0 and 1 stays 1. The x and w columns are
    // kept as they are.
    for (int i = 0; i < 4; ++i) {
        r.m[i][1] = p.m[i][1] * fix.m[1][1];
        r.m[i][2] = 2.0f * p.m[i][2] - p.m[i][3];
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&r.m[0][0]);
    // Leaves the model-view matrix selected, as loadModelView does.
    glMatrixMode(GL_MODELVIEW);
}

void Device3D::setLight(int index, const LightSettings& light)
{
    m_egl->use();
    if (index < 0 || index >= kMaxLights)
        return;
    // Kept so that setView can apply the light again. Setting a light does not switch it on;
    // enableLight does.
    m_lights[index] = light;
    m_lightSet[index] = true;
    applyLight(index);
}

// Places the light with only the view matrix loaded, so its position and direction are read as
// world coordinates. The device's light must have been stored in m_lights first.
void Device3D::applyLight(int index)
{
    const LightSettings& light = m_lights[index];
    const GLenum id = GL_LIGHT0 + index;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(&m_view.m[0][0]);
    const float color[4] = {light.color.r, light.color.g, light.color.b, light.color.a};
    const float black[4] = {0, 0, 0, 1};
    glLightfv(id, GL_DIFFUSE, color);
    glLightfv(id, GL_SPECULAR, color);
    // Lights add no ambient part of their own; it comes from setAmbient alone.
    glLightfv(id, GL_AMBIENT, black);
    if (light.type == 3) {
        // Towards the light, the opposite of the direction it shines.
        const float toward[4] = {-light.direction[0], -light.direction[1], -light.direction[2], 0};
        glLightfv(id, GL_POSITION, toward);
        // 180 means no cone. It is set again because the same index may have held a spot light
        // before.
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
        glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
        glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
    } else {
        // The fourth value 1 makes this a place in the world; the 0 used above makes it a
        // direction.
        const float position[4] = {light.position[0], light.position[1], light.position[2], 1};
        glLightfv(id, GL_POSITION, position);
        glLightf(id, GL_CONSTANT_ATTENUATION, light.attenuation[0]);
        glLightf(id, GL_LINEAR_ATTENUATION, light.attenuation[1]);
        glLightf(id, GL_QUADRATIC_ATTENUATION, light.attenuation[2]);
        if (light.type == 2) {
            glLightfv(id, GL_SPOT_DIRECTION, light.direction);
            // phi is the whole cone in radians and GL wants half of it in degrees: 1.0472 gives
            // 30. The cap is there because GL accepts 0 to 90, or exactly 180.
            float cutoff = light.phi * 0.5f * 57.29578f;
            glLightf(id, GL_SPOT_CUTOFF, cutoff > 90.0f ? 90.0f : cutoff);
            glLightf(id, GL_SPOT_EXPONENT, 1.0f);
        } else {
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
    }
    // Brings back the combined world and view matrix for the drawing that follows.
    glPopMatrix();
}

void Device3D::enableLight(int index, bool on)
{
    m_egl->use();
    if (index < 0 || index >= 8)
        return;
    // A light that is on still affects only draws that prepareArrays lights.
    if (on)
        glEnable(GL_LIGHT0 + index);
    else
        glDisable(GL_LIGHT0 + index);
}

void Device3D::setAmbient(uint32_t argb)
{
    m_egl->use();
    float c[4];
    argbToFloats(argb, c);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
}

void Device3D::setMaterial(const MaterialSettings& material)
{
    m_egl->use();
    // Passing the address of r makes GL read four floats, so r, g, b and a must lie together in
    // that order.
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &material.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &material.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &material.specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &material.emissive.r);
    // GL rejects a shininess outside 0 to 128, which would leave the old value in force; 200 is
    // therefore sent as 128.
    float shininess = material.power < 0 ? 0 : (material.power > 128 ? 128 : material.power);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

void Device3D::setFog(bool on, float start, float end, uint32_t argb)
{
    m_egl->use();
    if (!on) {
        glDisable(GL_FOG);
        return;
    }
    float c[4];
    argbToFloats(argb, c);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
    glFogfv(GL_FOG_COLOR, c);
    glEnable(GL_FOG);
}

void Device3D::setBlend(BlendFactor source, BlendFactor dest)
{
    m_egl->use();
    glBlendFunc(glFactor(source), glFactor(dest));
}

void Device3D::setDepthTest(bool on)
{
    m_egl->use();
    // A device made without a depth buffer keeps the test off whatever is asked.
    if (on && m_depth)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void Device3D::setDepthFunc(CompareFunc func)
{
    m_egl->use();
    static const GLenum funcs[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    // The enumeration counts from 1 and the table from 0: value 2 picks entry 1, GL_LESS. A value
    // outside the table leaves the comparison as it was.
    int i = static_cast<int>(func) - 1;
    if (i >= 0 && i < 8)
        glDepthFunc(funcs[i]);
}

void Device3D::setAlphaKey(bool on)
{
    m_egl->use();
    if (on)
        glEnable(GL_ALPHA_TEST);
    else
        glDisable(GL_ALPHA_TEST);
}

void Device3D::setModulate(bool on)
{
    m_egl->use();
    // GL_REPLACE shows the texture's own colour, without the vertex colour or lighting that
    // GL_MODULATE multiplies in.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, on ? GL_MODULATE : GL_REPLACE);
}

// rgba holds the levels one after another without gaps, largest first. For 8 by 4 with three
// levels the sizes are 8x4, 4x2 and 2x1, read at bytes 0, 128 and 160. The answer is 0 when the
// arguments are refused.
uint32_t Device3D::createTexture(int width, int height, const uint8_t* rgba, int levels)
{
    m_egl->use();
    if (width <= 0 || height <= 0 || !rgba || levels < 1)
        return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t* level = rgba;
    int w = width, h = height;
    for (int i = 0; i < levels; ++i) {
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
        level += static_cast<size_t>(w) * h * 4;
        // A side stops shrinking at 1, so a long, narrow texture can still go on halving its other
        // side.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    // Without this limit GL expects a chain down to 1x1, and a shorter one would make the texture
    // incomplete under the mipmap filters.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // No texture is left bound and texturing is off, so the caller has to call bindTexture again
    // before a textured draw; updateTexture ends the same way.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    return texture;
}

void Device3D::updateTexture(uint32_t texture, int width, int height, const uint8_t* rgba)
{
    m_egl->use();
    if (!texture || !rgba)
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Replaces level 0 from its corner; smaller levels keep their old picture. The area must fit
    // inside the texture.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void Device3D::deleteTexture(uint32_t texture)
{
    m_egl->use();
    if (texture) {
        GLuint t = texture;
        glDeleteTextures(1, &t);
    }
}

void Device3D::bindTexture(uint32_t texture)
{
    m_egl->use();
    if (texture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    }
}

// GL keeps wrap and filter with the bound texture, so bindTexture comes first, and the choice
// stays with that texture when another is bound.
void Device3D::setTextureWrap(bool wrap)
{
    m_egl->use();
    const GLint mode = wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

void Device3D::setTextureFilter(bool linear, bool mipLinear)
{
    m_egl->use();
    GLint minFilter;
    // mipLinear blends between two levels and needs a texture that has them; without it only level
    // 0 is read. Magnification has no levels to choose from.
    if (mipLinear)
        minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    else
        minFilter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

// Hands GL pointers into the caller's vertices, which are read only at the draw call, so they must
// stay valid until then. Arrays the format lacks are switched off, or those of the last draw would
// still be used.
bool Device3D::prepareArrays(uint32_t format, const void* vertices, bool lit)
{
    const int stride = vertexStride(format);
    if (!stride || !vertices)
        return false;
    const uint8_t* base = static_cast<const uint8_t*>(vertices);
    int offset = 0;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, base);
    offset += 12;
    if (format & VERTEX_NORMAL) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, base + offset);
        offset += 12;
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    if (format & VERTEX_DIFFUSE) {
        // ARGB in a little-endian word is B, G, R, A in memory.
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + offset);
        offset += 4;
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        // White lets a modulated texture through unchanged, and does not depend on the colour the
        // last draw left behind.
        glColor4f(1, 1, 1, 1);
    }
    // The specular colour is stepped over and not given to GL. With all parts present the texture
    // coordinates start at 12 + 12 + 4 + 4 = 32 in a vertex of 40 bytes.
    if (format & VERTEX_SPECULAR)
        offset += 4;
    if (format & VERTEX_TEX1) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, base + offset);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // Lighting without normals would use whatever normal is current, so such vertices are drawn
    // unlit even when lit is asked for.
    if (lit && (format & VERTEX_NORMAL))
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    return true;
}

bool Device3D::drawIndexed(Primitive type, uint32_t format, const void* vertices, uint32_t vertexCount,
                           const uint16_t* indices, uint32_t indexCount, bool lit)
{
    m_egl->use();
    if (!indices || !vertexCount || !indexCount)
        return false;
    // One index past the vertices refuses the whole call before anything is drawn; GL would read
    // beyond the array.
    for (uint32_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return false;
    if (!prepareArrays(format, vertices, lit))
        return false;
    glDrawElements(glPrimitive(type), static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    // The error flag belongs to the context, so an error left by an earlier call also makes this
    // answer false.
    return glGetError() == GL_NO_ERROR;
}

bool Device3D::draw(Primitive type, uint32_t format, const void* vertices, uint32_t vertexCount, bool lit)
{
    m_egl->use();
    if (!vertexCount || !prepareArrays(format, vertices, lit))
        return false;
    glDrawArrays(glPrimitive(type), 0, static_cast<GLsizei>(vertexCount));
    return glGetError() == GL_NO_ERROR;
}

// Copies the viewport's rectangle to the same place in the target, which therefore has to contain
// it. Nothing is scaled or clipped: a rectangle reaching outside the target or the device is
// refused.
bool Device3D::readBack(Surface& target)
{
    m_egl->use();
    Rect r = m_viewport;
    if (r.left < 0 || r.top < 0 || r.right > target.width() || r.bottom > target.height() || r.width() <= 0 ||
        r.height() <= 0 || r.right > m_width || r.bottom > m_height)
        return false;
    // Read as bytes and packed here the way the 2-D layer packs a colour (each
    // channel truncated), so a colour drawn in 3-D and the same colour drawn in
    // 2-D give the same pixel, the colour key included.
    glReadPixels(r.left, m_height - r.bottom, r.width(), r.height(), GL_RGBA, GL_UNSIGNED_BYTE, m_readRows.get());
    // Tested before the lock, so a failed read leaves the target untouched.
    if (glGetError() != GL_NO_ERROR)
        return false;
    int pitch = 0;
    uint16_t* pixels = target.lock(&pitch);
    if (!pixels)
        return false;
    const bool is555 = target.format() == PixelFormat::Rgb555;
    const int w = r.width();
    for (int y = 0; y < r.height(); ++y) {
        // GL's first row is the lowest: in a viewport 100 high, y 0 takes row 99 of the buffer.
        const uint8_t* src = m_readRows.get() + static_cast<size_t>(r.height() - 1 - y) * w * 4;
        // The pitch counts bytes, so the row is found through a byte pointer; r.left is added
        // afterwards in pixels.
        uint16_t* dst = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                                    static_cast<size_t>(r.top + y) * pitch) + r.left;
        // Red 255, green 128, blue 0 becomes 0x7E00 in 5-5-5 and 0xFC00 in 5-6-5, where green
        // keeps six bits.
        for (int x = 0; x < w; ++x, src += 4) {
            if (is555)
                dst[x] = static_cast<uint16_t>(((src[0] >> 3) << 10) | ((src[1] >> 3) << 5) | (src[2] >> 3));
            else
                dst[x] = static_cast<uint16_t>(((src[0] >> 3) << 11) | ((src[1] >> 2) << 5) | (src[2] >> 3));
        }
    }
    target.unlock();
    return true;
}

}  // namespace plat
