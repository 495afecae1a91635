/*
 * Copies, places, searches and tests chains of collision shapes, where each shape owns the next
 * through m_next and chain operations walk from the first shape. SetPosition has to run before
 * Collide, because every test reads the world positions it stores. Collide uses the single pair
 * test when both sides are lone shapes. When either side has followers it uses the chain test,
 * which treats root circles as bounds and leaves in m_partner the shapes that touched. CloneChain
 * rebuilds a chain shape by shape through the virtual MakeCopy and CopyFrom.
 */
#include "presentation/collision/CollisionShape.h"

#include "core/Collision.h"
#include "presentation/sprites/CollisionTag.h"

CCollisionShape::~CCollisionShape()
{
    // Unlinked one at a time so a long chain never recurses deeply.
    CollisionChain rest = std::move(m_next);
    // The destructor never recurses down the chain. Each move first takes the next link out of the
    // current shape and only then destroys that shape, so the destroyed shape's m_next is already
    // empty.
    while (rest)
        rest = std::move(rest->m_next);
}

// m_next and m_partner are left alone, so copying never links chains together or carries a partner
// over.
void CCollisionShape::CopyFrom(const CCollisionShape& shape)
{
    m_offset = shape.m_offset;
    m_world = shape.m_world;
    m_partOffset = shape.m_partOffset;
    // A circle stays a circle and a rectangle a rectangle: the kind says which class a shape is.
    if (IsCircle() == shape.IsCircle())
        m_kind = shape.m_kind;
    m_tag = shape.m_tag;
    m_disabled = shape.m_disabled;
}

void CCollisionCircle::CopyFrom(const CCollisionShape& shape)
{
    CCollisionShape::CopyFrom(shape);
    // Only a shape of the same class gives its sizes. Copying a rectangle into a circle keeps the
    // circle's radius.
    if (const CCollisionCircle* circle = dynamic_cast<const CCollisionCircle*>(&shape))
        m_radius = circle->m_radius;
}

void CCollisionRect::CopyFrom(const CCollisionShape& shape)
{
    CCollisionShape::CopyFrom(shape);
    if (const CCollisionRect* rect = dynamic_cast<const CCollisionRect*>(&shape))
    {
        m_width = rect->m_width;
        m_height = rect->m_height;
        m_angle = rect->m_angle;
    }
}

CCollisionShape* CCollisionCircle::MakeCopy() const
{
    // The circle is made plain, and CopyFrom then gives it this shape's kind, so a root copies as
    // a root.
    CCollisionCircle* copy = new CCollisionCircle(m_radius, false);
    copy->CopyFrom(*this);
    return copy;
}

CCollisionShape* CCollisionRect::MakeCopy() const
{
    CCollisionRect* copy = new CCollisionRect(m_width, m_height, m_angle);
    copy->CopyFrom(*this);
    return copy;
}

// For example, with zero part offsets, owner (10, 0), first offset (2, 0) and second offset (0,
// 3), the first shape sits at (12, 0) and the second at (12, 3).
void CCollisionShape::SetPosition(const CVector2D& owner)
{
    m_world = owner + m_offset + m_partOffset;
    for (CCollisionShape* shape = m_next.get(); shape; shape = shape->m_next.get())
        shape->m_world = m_world + shape->m_offset + shape->m_partOffset;
}

// The first shape wins on a tag match whatever n is, and n counts only the shapes behind it. With
// the first and two later shapes tagged, n = 0 gives the second shape in the chain.
CCollisionShape* CCollisionShape::FindByTag(uint32_t tag, int n)
{
    if (m_tag == tag)
        return this;
    int seen = 0;
    for (CCollisionShape* shape = m_next.get(); shape; shape = shape->m_next.get())
    {
        if (shape->m_tag != tag)
            continue;
        if (n == -1 || seen == n)
            return shape;
        ++seen;
    }
    return nullptr;
}

CCollisionShape* CCollisionShape::FindByTag(const char* tag, int n)
{
    return FindByTag(PackCollisionTag(tag), n);
}

// Only a circle at the head is made a root; a rectangle at the head stays a rectangle. Each later
// shape is copied alone and appended, so Append walks to the end of the growing chain every time.
CollisionChain CCollisionShape::CloneChain() const
{
    CollisionChain first(MakeCopy());
    if (CCollisionCircle* circle = dynamic_cast<CCollisionCircle*>(first.get()))
        circle->SetRoot(true);
    for (const CCollisionShape* shape = m_next.get(); shape; shape = shape->m_next.get())
        first->Append(CollisionChain(shape->MakeCopy()));
    return first;
}

// The whole chain behind the passed shape comes along with it, and a null shape leaves the end
// unchanged.
void CCollisionShape::Append(CollisionChain shape)
{
    CCollisionShape* last = this;
    while (last->m_next)
        last = last->m_next.get();
    last->m_next = std::move(shape);
}

// The count includes this shape, so it is at least 1.
int CCollisionShape::CountShapes() const
{
    int count = 0;
    for (const CCollisionShape* shape = this; shape; shape = shape->m_next.get())
        ++count;
    return count;
}

bool CCollisionShape::TestPair(CCollisionShape& other, CVector2D& point, CVector2D& data)
{
    // Partners are cleared first, so a miss or a disabled shape leaves none from an earlier test.
    m_partner = nullptr;
    other.m_partner = nullptr;
    if (m_disabled || other.m_disabled)
        return false;
    CVector2D normal;
    bool contact = false;
    if (IsCircle() && other.IsCircle())
    {
        contact = CollideCircles(m_world, static_cast<CCollisionCircle*>(this)->GetRadius(), other.m_world,
                                 static_cast<CCollisionCircle&>(other).GetRadius(), normal, point);
    }
    else if (IsCircle() || other.IsCircle())
    {
        // The circle goes first, whichever shape it is.
        CCollisionCircle& circle = static_cast<CCollisionCircle&>(IsCircle() ? *this : other);
        CCollisionRect& rect = static_cast<CCollisionRect&>(IsCircle() ? other : *this);
        contact = CollideCircleBox(circle.m_world, circle.GetRadius(), rect.m_world, rect.GetAngle(), rect.GetWidth(),
                                   rect.GetHeight(), normal, point);
    }
    else
    {
        // The box test gives only a point, so for two rectangles the normal keeps its default
        // value.
        CCollisionRect& a = static_cast<CCollisionRect&>(*this);
        CCollisionRect& b = static_cast<CCollisionRect&>(other);
        contact = CollideBoxes(a.m_world, a.GetAngle(), a.GetWidth(), a.GetHeight(), b.m_world, b.GetAngle(),
                               b.GetWidth(), b.GetHeight(), point);
    }
    if (!contact)
        return false;
    data = normal;
    // Each shape becomes its own partner; CollideChains relies on this only through the pointers
    // it keeps.
    m_partner = this;
    other.m_partner = &other;
    return true;
}

bool CCollisionShape::Collide(CCollisionShape& other, CVector2D* point, CVector2D* data, const CVector2D* reference)
{
    // A lone shape against a chain also takes the chain test. On a miss, point and data are not
    // touched.
    if (m_next || other.m_next)
        return CollideChains(other, point, data, reference);
    CVector2D hitPoint;
    CVector2D hitData;
    if (!TestPair(other, hitPoint, hitData))
        return false;
    if (point)
        *point = hitPoint;
    if (data)
        *data = hitData;
    return true;
}

// Only shapes inside the bounding circle count as contacts, so two objects whose
// roots merely overlap do not touch. A chain that is nothing but its root has no
// other outline: its root then stands for the outline too, or such an object could
// never touch a chain of several shapes.
bool CCollisionShape::CollideChains(CCollisionShape& other, CVector2D* point, CVector2D* data,
                                    const CVector2D* reference)
{
    m_partner = nullptr;
    other.m_partner = nullptr;
    // A lone shape counts as outline even when it is a root. So a single circle against a root
    // plus a rectangle skips the root's hit, stops early if the root missed, and records only the
    // rectangle's contact.
    const bool thisAlone = !m_next;
    const bool otherAlone = !other.m_next;
    // Contacts are ranked by squared distance from this point, with no square root needed.
    const CVector2D from = reference ? *reference : m_world;

    bool found = false;
    float bestDistance = 0.0f;
    CVector2D bestPoint;
    CVector2D bestData;
    CCollisionShape* bestA = nullptr;
    CCollisionShape* bestB = nullptr;

    for (CCollisionShape* a = this; a; a = a->m_next.get())
    {
        const bool aOutline = !a->IsRoot() || thisAlone;
        bool outlineOfOtherTouched = false;
        for (CCollisionShape* b = &other; b; b = b->m_next.get())
        {
            CVector2D hitPoint;
            CVector2D hitData;
            const bool bOutline = !b->IsRoot() || otherAlone;
            // TestPair rewrites both shapes' partners on every call, which is why the partners are
            // set only after the loops.
            if (a->TestPair(*b, hitPoint, hitData))
            {
                if (bOutline)
                    outlineOfOtherTouched = true;
                if (aOutline && bOutline)
                {
                    CVector2D d = hitPoint - from;
                    float distance = d.Dot(d);
                    // The comparison is strictly less, so on equal distances the earliest pair in
                    // chain order is kept.
                    if (!found || distance < bestDistance)
                    {
                        found = true;
                        bestDistance = distance;
                        bestPoint = hitPoint;
                        bestData = hitData;
                        bestA = a;
                        bestB = b;
                    }
                }
            }
            else if (b->IsRoot())
                break; // outside the other's bounding circle
        }
        // When this root touched no outline shape of the other chain, no shape behind it can be
        // inside, so the search stops. This includes the case where the other root missed and the
        // inner loop broke at once.
        if (a->IsRoot() && !outlineOfOtherTouched)
            break;
    }
    if (!found)
    {
        // Cleared again because the TestPair calls above may have set partners on hits that were
        // not kept.
        m_partner = nullptr;
        other.m_partner = nullptr;
        return false;
    }
    if (point)
        *point = bestPoint;
    if (data)
        *data = bestData;
    m_partner = bestA;
    other.m_partner = bestB;
    return true;
}
